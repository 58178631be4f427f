// diskmag-tool: checks the issue's editable sources and packs them into the program's byte images.
#include "cmd_implode.h"
#include "cmd_new.h"
#include "cmd_pages.h"
#include "cmd_shots.h"
#include "embed.h"
#include "identity.h"
#include "images.h"
#include "sources.h"
#include <csignal>
#include <exception>
#include <iostream>
#include <string>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage:\n"
           "  diskmag-tool check DIR                check the issue sources in DIR, write nothing\n"
           "  diskmag-tool pack DIR OUT             check, then write every image into OUT\n"
           "  diskmag-tool pack-tables DIR OUT      check and write only the table images (groups,\n"
           "                                        priors, menus, ticker) from groups.txt, menus.txt,\n"
           "                                        ticker.txt and the texts (issue.txt is checked too)\n"
           "  diskmag-tool pages DIR [ID]           print how the viewer pages a review or a text: ID is\n"
           "                                        a release file's NN or a text id 200..255; without\n"
           "                                        ID, every review and every text\n"
           "  diskmag-tool embed-tables OUT FILE    write the C++ source of the tables packed in OUT\n"
           "  diskmag-tool implode [--large-window] [--literal-tree] IN OUT\n"
           "                                        compress IN into the blob OUT (flag word, stream)\n"
           "  diskmag-tool explode [--to-size] IN OUT SIZE\n"
           "                                        decode the blob IN, which must give SIZE bytes,\n"
           "                                        into OUT; prints the count and fails when fewer.\n"
           "                                        Without --to-size the decoder stops at its end\n"
           "                                        test, once the last stream byte is loaded (as the\n"
           "                                        program does); --to-size decodes the last byte's\n"
           "                                        bits until SIZE bytes, for any method-6 stream\n"
           "  diskmag-tool embed-identity DIR FILE  check DIR/issue.txt and write the C++ source of\n"
           "                                        the issue's names into FILE\n"
           "  diskmag-tool archive OUT.DAT OFFSETS.cpp [GIF...]\n"
           "                                        check the issue's screen shots (0..255), write\n"
           "                                        them end to end into OUT.DAT (none: no OUT.DAT)\n"
           "                                        and their count and offsets as C++\n"
           "  diskmag-tool gif FILE OUT             decode FILE with the viewer's decoder into\n"
           "                                        OUT.pgm (indices) and OUT.pal (768 6-bit levels)\n"
           "  diskmag-tool new DIR                  write a small valid issue into DIR (a new or empty\n"
           "                                        folder): the skeleton to start a new issue from\n"
           "  diskmag-tool --help                   print this\n";
}

int Usage() {
    PrintUsage(std::cerr);
    return 2;
}

// Loads and checks; prints the messages and a count. True when there is no error.
bool Load(const std::string& dir, tool::Scope scope, tool::Issue& issue) {
    tool::Diagnostics diags;
    issue = tool::LoadIssue(dir, scope, diags);
    diags.Print(std::cerr);
    if (diags.ErrorCount() || diags.WarningCount())
        std::cerr << dir << ": " << diags.ErrorCount() << " error(s), " << diags.WarningCount()
                  << " warning(s)\n";
    return diags.ErrorCount() == 0;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    if (command == "new") return tool::NewCommand(argc - 2, argv + 2);
    if (command == "implode") return tool::ImplodeCommand(argc - 2, argv + 2);
    if (command == "explode") return tool::ExplodeCommand(argc - 2, argv + 2);
    if (command == "archive") return tool::ArchiveCommand(argc - 2, argv + 2);
    if (command == "gif") return tool::GifCommand(argc - 2, argv + 2);
    if (command == "pages") return tool::PagesCommand(argc - 2, argv + 2);
    if (command == "check" && argc == 3) {
        tool::Issue issue;
        if (!Load(argv[2], tool::Scope::All, issue)) return 1;
        std::cout << argv[2] << ": the sources are valid (" << issue.releases.size() << " releases, "
                  << tool::TextCount(issue) << " texts)\n";
        return 0;
    }
    if ((command == "pack" || command == "pack-tables") && argc == 4) {
        const bool tablesOnly = command == "pack-tables";
        tool::Issue issue;
        if (!Load(argv[2], tablesOnly ? tool::Scope::Tables : tool::Scope::All, issue)) {
            std::cerr << "nothing written\n";
            return 1;
        }
        const auto images = tablesOnly ? tool::BuildTableImages(issue) : tool::BuildAllImages(issue);
        tool::Diagnostics written;
        const tool::WriteOutcome outcome = tool::WriteImages(argv[3], images, written);
        written.Print(std::cerr);
        if (outcome == tool::WriteOutcome::NothingWritten) std::cerr << "nothing written\n";
        if (outcome != tool::WriteOutcome::Written) return 1;
        std::cout << "Packed " << argv[2] << " into " << argv[3] << '\n';
        tool::PrintInventory(std::cout, issue, images, tablesOnly);
        return 0;
    }
    if (command == "embed-identity" && argc == 4) return tool::EmbedIdentityCommand(argv[2], argv[3]);
    if (command == "embed-tables" && argc == 4) {
        std::string error;
        if (!tool::EmbedTables(argv[2], argv[3], error)) {
            std::cerr << error << '\n';
            return 1;
        }
        return 0;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit makes a write beyond it fail (and be reported) rather than end the tool.
    signal(SIGXFSZ, SIG_IGN);
    // Every fault the tool expects is a message of its own; this is for any other, so that the
    // tool still ends with a message and exit code 1 rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "diskmag-tool: error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "diskmag-tool: error: an unexpected failure\n";
    }
    return 1;
}
