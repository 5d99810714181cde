// The libraries depend on each other one way: support <- options <- {postscript, dialog ->
// winlib} <- driver <- the programs. A file that includes a header of a layer above its own
// (or beside it) would tie the layers into a circle again; this test reads every source file
// and names each such include.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of src/ whose headers each layer may include (its own and those below it);
// the programs (the files directly in src/) may include every layer.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"support", {"support"}},
    {"options", {"options", "support"}},
    {"postscript", {"postscript", "options", "support"}},
    {"winlib", {"winlib"}},
    {"dialog", {"dialog", "options", "support", "winlib"}},
    {"driver", {"driver", "postscript", "dialog", "options", "support", "winlib"}},
    {"", {"driver", "postscript", "dialog", "options", "support", "winlib"}},
};

// The folder part of a quoted include ("options/option.h" gives "options"), or empty for a
// system header or a header named without a folder.
std::string includedLayer(const std::string& line) {
    const std::string directive = "#include \"";
    if (line.rfind(directive, 0) != 0) {
        return "";
    }
    const size_t slash = line.find('/', directive.size());
    const size_t quote = line.find('"', directive.size());
    if (slash == std::string::npos || slash > quote) {
        return "";
    }
    return line.substr(directive.size(), slash - directive.size());
}

TEST(Layering, NoFileIncludesAHeaderOfALayerAboveItsOwn) {
    const fs::path src = QUILLET_SRC_DIR;
    std::map<std::string, int> filesPerLayer;
    std::vector<std::string> upward;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) {
            continue;
        }
        const fs::path relative = path.lexically_relative(src);
        const std::string layer = relative.has_parent_path() ? relative.begin()->string() : "";
        ++filesPerLayer[layer];
        const auto allowed = kMayInclude.find(layer);
        ASSERT_NE(allowed, kMayInclude.end()) << "a folder of src/ no layer rule names: " << layer;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string included = includedLayer(line);
            if (!included.empty() && allowed->second.count(included) == 0) {
                upward.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    // Every layer was read: a wrong source path must not pass for a clean tree.
    for (const auto& [layer, _] : kMayInclude) {
        EXPECT_GT(filesPerLayer[layer], 0) << "no sources of layer '" << layer << "' under " << src;
    }
    std::string listed;
    for (const std::string& u : upward) {
        listed += u + "\n";
    }
    EXPECT_TRUE(upward.empty()) << "includes of a layer above:\n" << listed;
}

} // namespace
