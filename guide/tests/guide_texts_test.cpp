// The guide quotes the program's menus, dialogs and messages (marked class="ui"). Each
// quote must be a text the program shows: one of its resource scripts or of its code,
// without the "&" that marks an access key, as menus and dialogs draw it. A renamed menu
// item or a mistyped quote then fails here instead of sending a user looking for it.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string literals of a C++ source or a resource script, escapes undone; comments and
// character literals are passed over so that their quotes start nothing.
std::vector<std::string> Literals(const std::string& source) {
    std::vector<std::string> found;
    size_t i = 0, n = source.size();
    while (i < n) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (source[i] == '\'') {
            for (++i; i < n && source[i] != '\''; ++i)
                if (source[i] == '\\') ++i;
            ++i;
        } else if (source[i] == '"') {
            std::string text;
            for (++i; i < n; ++i) {
                char c = source[i];
                if (c == '"' && i + 1 < n && source[i + 1] == '"') {   // a resource script's ""
                    text += '"';
                    ++i;
                } else if (c == '"') {
                    break;
                } else if (c == '\\' && i + 1 < n) {
                    char e = source[++i];
                    text += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
                } else {
                    text += c;
                }
            }
            found.push_back(text);
            ++i;
        } else {
            ++i;
        }
    }
    return found;
}

// A literal as it is drawn: access-key marks gone, cut at tabs (a menu item's key) and at
// the zero bytes between the entries of a file-type filter.
void AddShownPieces(const std::string& literal, std::set<std::string>* shown) {
    std::string piece;
    for (size_t i = 0; i <= literal.size(); ++i) {
        char c = i < literal.size() ? literal[i] : '\0';
        if (c == '&') {
            if (i + 1 < literal.size() && literal[i + 1] == '&') piece += literal[++i];
        } else if (c == '\t' || c == '\0' || c == '\n') {
            if (!piece.empty()) shown->insert(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
}

std::set<std::string> ProgramTexts(const fs::path& root) {
    std::set<std::string> shown;
    std::vector<fs::path> folders = {root / "res", root / "res" / "dialogs"};
    for (const char* dir : {"engine", "drive", "view", "settings", "reports", "ops", "shell"}) {
        folders.push_back(root / dir);
        folders.push_back(root / dir / "win32");
    }
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".rc") continue;
            for (const std::string& literal : Literals(ReadFile(entry.path()))) AddShownPieces(literal, &shown);
        }
    }
    return shown;
}

std::string PlainText(std::string html) {
    html = std::regex_replace(html, std::regex("<[^>]*>"), "");
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& e : entities)
        for (size_t at; (at = html.find(e.first)) != std::string::npos;) html.replace(at, std::strlen(e.first), e.second);
    return html;
}

std::string Guide() { return ReadFile(fs::path(KESTREL_SOURCE_DIR) / "guide" / "kestrel.html.in"); }

TEST(Guide, QuotesOnlyTextsTheProgramShows) {
    std::string guide = Guide();
    std::set<std::string> shown = ProgramTexts(KESTREL_SOURCE_DIR);
    ASSERT_FALSE(shown.empty());
    std::regex quote("<span class=\"ui\">(.*?)</span>");
    size_t quotes = 0;
    for (std::sregex_iterator m(guide.begin(), guide.end(), quote), end; m != end; ++m, ++quotes) {
        std::string text = PlainText((*m)[1].str());
        EXPECT_TRUE(shown.count(text)) << "the program shows no text \"" << text << "\"";
    }
    EXPECT_GT(quotes, 0u);
}

// A browser that is not told guesses, and a Japanese page guessed wrong is unreadable.
TEST(Guide, DeclaresItsCharacterSet) {
    std::string guide = Guide();
    EXPECT_EQ(guide.compare(0, 15, "<!DOCTYPE html>"), 0);
    EXPECT_NE(guide.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
