#include "diagnostics.h"

namespace tool {

void Diagnostics::Add(bool error, const Where& at, std::string message) {
    list_.push_back({error, at.file, at.line, at.column, std::move(message)});
    if (error) ++errors_;
}

void Diagnostics::Print(std::ostream& out) const {
    for (const Diagnostic& d : list_) {
        out << d.file;
        if (d.line > 0) {
            out << ':' << d.line;
            if (d.column > 0) out << ':' << d.column;
        }
        out << (d.error ? ": error: " : ": warning: ") << d.message << '\n';
    }
}

} // namespace tool
