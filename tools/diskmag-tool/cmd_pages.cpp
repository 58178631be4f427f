#include "cmd_pages.h"

#include "pages.h"
#include "sources.h"
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace tool {
namespace {

void PrintPages(std::ostream& out, const PagedContent& page) {
    const unsigned pages = page.Pages();
    out << "=== " << page.source << ": " << page.what << " (" << page.lines.size() << " lines, " << pages
        << (pages == 1 ? " page" : " pages") << " of " << page.pageSize << ") ===\n";
    for (unsigned p = 1; p <= pages; ++p) {
        const size_t top = PageTop(p, page.pageSize);
        const size_t last = std::min(top + page.pageSize - 1, page.lines.size());
        out << "--- page " << p << " of " << pages << " (lines " << top << ".." << last << ") ---\n";
        for (size_t i = top; i <= last; ++i)
            out << ShownText(page.lines[i - 1].bytes) << '\n';
    }
}

// A release file's number or a text id, digits only.
std::optional<int> ParseId(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

int PagesCommand(int argc, char** argv) {
    if (argc < 1 || argc > 2) {
        std::cerr << "usage: diskmag-tool pages DIR [ID]\n";
        return 2;
    }
    const std::string dir = argv[0];
    std::optional<int> id;
    if (argc == 2) {
        id = ParseId(argv[1]);
        if (!id) {
            std::cerr << "pages: ID is a release file's number (the NN of releases/NN-name.txt) or a text id "
                      << int{kTextIdMin} << ".." << int{kTextIdMax} << ", not '" << argv[1] << "'\n";
            return 2;
        }
    }

    Diagnostics diags;
    const Issue issue = LoadIssue(dir, Scope::All, diags);
    if (diags.ErrorCount()) {
        Diagnostics errors;
        for (const Diagnostic& d : diags.List())
            if (d.error) errors.Error({d.file, d.line, d.column}, d.message);
        errors.Print(std::cerr);
        return 1;
    }

    if (!id) {
        for (const Release& r : issue.releases)
            PrintPages(std::cout, ReviewPages(issue, r));
        for (const Text& t : issue.texts)
            if (t.id != 0) PrintPages(std::cout, TextPages(t));
        return 0;
    }
    for (const Release& r : issue.releases)
        if (r.number == *id) {
            PrintPages(std::cout, ReviewPages(issue, r));
            return 0;
        }
    if (*id >= kTextIdMin && *id <= kTextIdMax && issue.texts[*id - kTextIdMin].id != 0) {
        PrintPages(std::cout, TextPages(issue.texts[*id - kTextIdMin]));
        return 0;
    }
    // The issue's text ids as runs: "200..212", "200..202, 210".
    std::string texts;
    for (int first = kTextIdMin; first <= kTextIdMax; ++first) {
        if (issue.texts[first - kTextIdMin].id == 0) continue;
        int last = first;
        while (last < kTextIdMax && issue.texts[last + 1 - kTextIdMin].id != 0)
            ++last;
        texts += (texts.empty() ? "" : ", ") + std::to_string(first) +
                 (last > first ? ".." + std::to_string(last) : "");
        first = last;
    }
    const std::string releases = issue.releases.empty()
                                     ? "there are no release files"
                                     : "the release files are " + TwoDigits(issue.releases.front().number) +
                                           ".." + TwoDigits(issue.releases.back().number);
    std::cerr << dir << ": no release file or text numbered " << argv[1] << " (" << releases << "; the texts "
              << (texts.empty() ? "none" : texts) << ")\n";
    return 1;
}

} // namespace tool
