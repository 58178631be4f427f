// Error and warning messages of the issue tool, each tied to a place in a source file.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace tool {

struct Diagnostic {
    bool error = true;
    std::string file; // path as the user named it
    int line = 0;     // 1-based; 0 = the file as a whole
    int column = 0;   // 1-based character column; 0 = the line as a whole
    std::string message;
};

// A place in a source file; column 0 means "the whole line".
struct Where {
    std::string file;
    int line = 0;
    int column = 0;
};

class Diagnostics {
  public:
    void Error(const Where& at, std::string message) { Add(true, at, std::move(message)); }
    void Warning(const Where& at, std::string message) { Add(false, at, std::move(message)); }
    int ErrorCount() const { return errors_; }
    int WarningCount() const { return static_cast<int>(list_.size()) - errors_; }
    const std::vector<Diagnostic>& List() const { return list_; }
    // "file:line:column: error: message", one per line, in the order found.
    void Print(std::ostream& out) const;

  private:
    void Add(bool error, const Where& at, std::string message);
    std::vector<Diagnostic> list_;
    int errors_ = 0;
};

} // namespace tool
