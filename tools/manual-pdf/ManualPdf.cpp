// manual-pdf: renders the user manual (docs/manual/*.md) into the PDF the program opens with Help.
//
//   manual-pdf OUT.pdf CHAPTER.md...
//
// The chapters are a small subset of Markdown: "#", "##", "###" headings, each with an optional
// named destination "{#id}" at its end (Help buttons open the manual at these); paragraphs;
// "- " bullets and "1. " numbered items; "| a | b |" tables (the first row is the heading, a
// "|---|" row is skipped); "```" blocks in a fixed font; **bold** and `fixed` inline. A line
// "{#id}" alone puts a destination where it stands.
//
// The PDF gets a title page, a table of contents with links, an outline (bookmarks) and a named
// destination for every id, so a viewer can open it at a topic. Exit code 0 on success, 1 on any
// error (a message on stderr), 2 for wrong arguments.
#include "main/core/BuildInfo.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A4 in points, and the layout.
constexpr double PageWidth = 595.28;
// The layout measures y downward from the top of the page, the same direction as cairo's y axis.
constexpr double PageHeight = 841.89;
constexpr double MarginLeft = 62;
constexpr double MarginRight = 56;
constexpr double MarginTop = 60;
constexpr double MarginBottom = 64;
// 595.28 − 62 − 56 = 477.28 points.
constexpr double TextWidth = PageWidth - MarginLeft - MarginRight;
constexpr double BodySize = 10.5;
// A body line takes 10.5 × 1.38 = 14.49 points.
constexpr double LineFactor = 1.38;

const char* const SansFont = "Liberation Sans";
const char* const SerifFont = "Liberation Serif";
const char* const MonoFont = "Liberation Mono";

enum class Face { Body, Bold, Mono, HeadingSans };

// A run of text in one face. A Word is a list of pieces drawn with no gap between them, so
// "**a**b" is one word of two pieces.
struct Piece {
    std::string Text;
    Face Style = Face::Body;
};
using Word = std::vector<Piece>;

// One parsed unit of a chapter. Which fields are used depends on Type; an Anchor uses only Id.
struct Block {
    enum Kind { Heading, Paragraph, Bullet, Numbered, Table, Code, Anchor } Type = Paragraph;
    int Level = 0;              // heading level 1..3
    std::string Text;           // heading text, number of a numbered item
    std::string Id;             // named destination
    std::vector<Word> Words;    // paragraph, bullet, numbered
    std::vector<std::vector<std::vector<Word>>> Rows; // table: rows of cells of words
    std::vector<std::string> Lines;                   // code
};

// The runtime_error is caught in main, which prints it and exits with 1.
[[noreturn]] void Fail(const std::string& AMessage) { throw std::runtime_error(AMessage); }

// Removes spaces, tabs and carriage returns at both ends; an all-blank line gives an empty string.
std::string Trim(const std::string& AText) {
    const auto first = AText.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = AText.find_last_not_of(" \t\r");
    return AText.substr(first, last - first + 1);
}

bool StartsWith(const std::string& AText, const std::string& APrefix) { return AText.rfind(APrefix, 0) == 0; }

// A destination name a viewer can be handed: letters, digits, '_', '-', '.'.
bool IsPlainId(const std::string& AId) {
    // A plain id is 1 to 64 characters long.
    if (AId.empty() || AId.size() > 64) return false;
    return std::all_of(AId.begin(), AId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

// Splits "Text {#id}" into the text and the id.
std::string TakeId(std::string& AText) {
    // Takes the last "{#" and needs a closing '}' at the end. For example, "Setup {#setup}" leaves
    // "Setup" and returns "setup". Text with no id returns an empty string and is left unchanged;
    // "{#}" fails because its id is empty.
    const auto open = AText.rfind("{#");
    if (open == std::string::npos || AText.back() != '}') return {};
    std::string id = AText.substr(open + 2, AText.size() - open - 3);
    if (!IsPlainId(id)) Fail("not a plain destination name: " + id);
    AText = Trim(AText.substr(0, open));
    return id;
}

// Inline markup into words: **bold**, `fixed`.
std::vector<Word> Words(const std::string& AText) {
    // Spaces split words except inside a `fixed` span, where they stay part of the word. "**"
    // toggles bold except inside a fixed span, where it is kept as text. An unclosed marker keeps
    // its style to the end. Runs of spaces give no empty words, and empty text gives no words. For
    // example, "see **the** `a b`" gives "see", bold "the" and fixed "a b".
    std::vector<Word> words;
    Word current;
    Face style = Face::Body;
    Piece piece;
    auto flushPiece = [&] {
        if (!piece.Text.empty()) current.push_back(piece);
        // The next piece starts in the current style.
        piece = Piece{{}, style};
    };
    auto flushWord = [&] {
        flushPiece();
        if (!current.empty()) words.push_back(current);
        current.clear();
    };
    piece.Style = style;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const char c = AText[i];
        if (c == '*' && i + 1 < AText.size() && AText[i + 1] == '*' && style != Face::Mono) {
            flushPiece();
            style = style == Face::Bold ? Face::Body : Face::Bold;
            piece.Style = style;
            ++i;
        } else if (c == '`') {
            flushPiece();
            style = style == Face::Mono ? Face::Body : Face::Mono;
            piece.Style = style;
        } else if (c == ' ' && style != Face::Mono) {
            flushWord();
        } else {
            piece.Text += c;
        }
    }
    flushWord();
    return words;
}

// "| a | b |" gives {"a", "b"}. One pipe is removed from each end, and the cells are trimmed.
std::vector<std::string> SplitCells(const std::string& ALine) {
    std::vector<std::string> cells;
    std::string inner = Trim(ALine);
    if (!inner.empty() && inner.front() == '|') inner.erase(0, 1);
    if (!inner.empty() && inner.back() == '|') inner.pop_back();
    std::stringstream stream(inner);
    std::string cell;
    while (std::getline(stream, cell, '|')) cells.push_back(Trim(cell));
    return cells;
}

// Reads one chapter into blocks. The order of the checks decides the type: code fence, blank line,
// heading, anchor, bullet, numbered item, table row, continuation line, and paragraph text last.
// Paragraph lines collect in paragraph until a blank line or any other block ends them.
std::vector<Block> Parse(const std::string& AFile) {
    std::ifstream in(AFile);
    if (!in) Fail("cannot read " + AFile);
    std::vector<Block> blocks;
    std::string paragraph;
    // Points into blocks while consecutive '|' lines are read. It stays valid only because those
    // lines push nothing else onto blocks; any other line resets it.
    Block* table = nullptr;
    bool inCode = false;
    auto flushParagraph = [&] {
        if (!Trim(paragraph).empty()) {
            Block block;
            block.Type = Block::Paragraph;
            block.Words = Words(Trim(paragraph));
            blocks.push_back(block);
        }
        paragraph.clear();
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lets files with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inCode) {
            if (StartsWith(Trim(line), "```")) {
                inCode = false;
            } else {
                // Code lines are kept untrimmed. blocks.back() is the Code block pushed at the
                // opening fence, because nothing else is pushed while inCode is set.
                blocks.back().Lines.push_back(line);
            }
            continue;
        }
        const std::string trimmed = Trim(line);
        // Any line that does not start with '|' ends the current table, so a later row starts a
        // new one.
        if (!StartsWith(trimmed, "|")) table = nullptr;
        if (trimmed.empty()) {
            flushParagraph();
            continue;
        }
        if (StartsWith(trimmed, "```")) {
            flushParagraph();
            Block block;
            block.Type = Block::Code;
            blocks.push_back(block);
            inCode = true;
            continue;
        }
        if (trimmed[0] == '#') {
            flushParagraph();
            Block block;
            block.Type = Block::Heading;
            // The level is the number of leading '#'. "## Setup" gives 2 and "#### x" fails; no
            // space is needed after the marks.
            block.Level = static_cast<int>(trimmed.find_first_not_of('#'));
            // The message names the file and the line number.
            if (block.Level < 1 || block.Level > 3) Fail(AFile + ":" + std::to_string(number) + ": heading level");
            block.Text = Trim(trimmed.substr(static_cast<std::size_t>(block.Level)));
            block.Id = TakeId(block.Text);
            blocks.push_back(block);
            continue;
        }
        if (StartsWith(trimmed, "{#")) {
            flushParagraph();
            Block block;
            block.Type = Block::Anchor;
            std::string text = trimmed;
            block.Id = TakeId(text);
            blocks.push_back(block);
            continue;
        }
        if (StartsWith(trimmed, "- ")) {
            flushParagraph();
            Block block;
            block.Type = Block::Bullet;
            block.Words = Words(trimmed.substr(2));
            blocks.push_back(block);
            continue;
        }
        // A number of 1 to 3 digits followed by ". ": "12. Step" gives the text "12." and the word
        // "Step".
        const auto dot = trimmed.find(". ");
        if (dot != std::string::npos && dot > 0 && dot < 4 &&
            std::all_of(trimmed.begin(), trimmed.begin() + static_cast<long>(dot), [](char c) { return c >= '0' && c <= '9'; })) {
            flushParagraph();
            Block block;
            block.Type = Block::Numbered;
            block.Text = trimmed.substr(0, dot + 1);
            block.Words = Words(trimmed.substr(dot + 2));
            blocks.push_back(block);
            continue;
        }
        if (trimmed[0] == '|') {
            flushParagraph();
            if (!table) {
                Block block;
                block.Type = Block::Table;
                blocks.push_back(block);
                table = &blocks.back();
            }
            const std::vector<std::string> cells = SplitCells(trimmed);
            // A row whose cells hold only '-', ':' and spaces, such as "|---|:--:|", is skipped. A
            // row with no cells at all passes this test too and is also skipped.
            const bool rule = std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
                return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
            });
            if (rule) continue;
            std::vector<std::vector<Word>> row;
            for (const std::string& cell : cells) row.push_back(Words(cell));
            // Rows may have different numbers of cells; AddTable fills the missing ones with empty
            // cells.
            table->Rows.push_back(row);
            continue;
        }
        // A continuation line of a bullet or numbered item joins it.
        if (paragraph.empty() && !blocks.empty() && (line.size() > 1 && line[0] == ' ') &&
            (blocks.back().Type == Block::Bullet || blocks.back().Type == Block::Numbered)) {
            for (Word& word : Words(trimmed)) blocks.back().Words.push_back(word);
            continue;
        }
        // Paragraph lines are joined with single spaces; the leading space is trimmed when the
        // paragraph is flushed.
        paragraph += " " + trimmed;
    }
    flushParagraph();
    // An open fence at the end of the file is an error, not an implicit close.
    if (inCode) Fail(AFile + ": a ``` block is not closed");
    return blocks;
}

// --- Measuring and drawing ------------------------------------------------------------------

struct FontSpec {
    const char* Family;
    bool Bold;
    double Size;
};

void UseFont(cairo_t* ACr, const FontSpec& AFont) {
    // Uses cairo's simple font selection by family name and weight.
    cairo_select_font_face(ACr, AFont.Family, CAIRO_FONT_SLANT_NORMAL,
                           AFont.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(ACr, AFont.Size);
}

FontSpec FontOf(Face AStyle, double ASize) {
    switch (AStyle) {
    case Face::Bold: return {SerifFont, true, ASize};
    // Fixed text is set at 0.92 of the size so that it sits with the serif text.
    case Face::Mono: return {MonoFont, false, ASize * 0.92};
    case Face::HeadingSans: return {SansFont, true, ASize};
    case Face::Body: default: return {SerifFont, false, ASize};
    }
}

// Returns the horizontal pen advance, which places the next piece. The font is selected again on
// every call.
double Advance(cairo_t* ACr, const FontSpec& AFont, const std::string& AText) {
    UseFont(ACr, AFont);
    cairo_text_extents_t extents;
    cairo_text_extents(ACr, AText.c_str(), &extents);
    return extents.x_advance;
}

// One thing to draw on a page.
struct Op {
    // Rule and Fill are drawn the same way, as a filled rectangle.
    enum Kind { Text, Rule, Fill, Dest, LinkBegin, LinkEnd } Type = Text;
    double X = 0, Y = 0, W = 0, H = 0;
    FontSpec Font{SerifFont, false, BodySize};
    std::string Value; // text, destination name
    // 0 is black and 1 is white.
    double Grey = 0;   // colour of rules, fills and text
};

struct Page {
    std::vector<Op> Ops;
};

struct OutlineEntry {
    int Level;
    std::string Text;
    std::string Id;
    int PageNumber; // 1-based
};

// Lays blocks out into pages of drawing operations without drawing anything. FCr is used only to
// measure text, and FY is the cursor on the current page. FirstPageNumber must be set before Add
// so that Outline records the final page numbers.
class Layout {
public:
    explicit Layout(cairo_t* AMeasure) : FCr(AMeasure) {}

    std::vector<Page> Pages;
    std::vector<OutlineEntry> Outline;
    int FirstPageNumber = 1;

    // A new page always starts at the top margin.
    void NewPage() {
        Pages.emplace_back();
        FY = MarginTop;
    }
    // Creates the first page on first use.
    Page& Current() {
        if (Pages.empty()) NewPage();
        return Pages.back();
    }
    // With FirstPageNumber 4, the third page is number 4 + 3 − 1 = 6.
    int PageNumber() const { return FirstPageNumber + static_cast<int>(Pages.size()) - 1; }
    // For example, FY 770 plus a 14.49-point line exceeds 841.89 − 64 = 777.89, so a new page is
    // started.
    void Need(double AHeight) {
        if (Pages.empty() || FY + AHeight > PageHeight - MarginBottom) NewPage();
    }
    // No space is added at the top of a page.
    void Space(double AHeight) {
        if (FY > MarginTop + 0.5) FY += AHeight;
    }
    // A destination's y is clamped at 0 and its x is always 0.
    void Dest(const std::string& AId, double AY) {
        Op op;
        op.Type = Op::Dest;
        op.Value = AId;
        op.X = 0;
        op.Y = std::max(0.0, AY);
        Current().Ops.push_back(op);
    }

    // Lines of words within a width; each line a list of (x offset, word).
    std::vector<std::vector<std::pair<double, const Word*>>> Break(const std::vector<Word>& AWords, double AWidth,
                                                                   double ASize) {
        std::vector<std::vector<std::pair<double, const Word*>>> lines(1);
        // Word gaps are 1.3 times the body font's space at this size.
        const double space = Advance(FCr, FontOf(Face::Body, ASize), " ") * 1.3;
        double x = 0;
        for (const Word& word : AWords) {
            double width = 0;
            for (const Piece& piece : word) width += Advance(FCr, FontOf(piece.Style, ASize), piece.Text);
            if (x > 0 && x + width > AWidth) {
                lines.emplace_back();
                x = 0;
            }
            lines.back().emplace_back(x, &word);
            x += width + space;
        }
        return lines;
    }

    // The words of one line; ABold sets every piece in bold (table headings).
    void DrawWords(const std::vector<std::pair<double, const Word*>>& ALine, double AX, double ABaseline, double ASize,
                   bool ABold = false) {
        // Each piece becomes its own text operation, placed at the running advance.
        for (const auto& [offset, word] : ALine) {
            double x = AX + offset;
            for (const Piece& piece : *word) {
                Op op;
                op.Type = Op::Text;
                op.X = x;
                op.Y = ABaseline;
                // Only body pieces turn bold; fixed pieces stay fixed.
                op.Font = FontOf(ABold && piece.Style == Face::Body ? Face::Bold : piece.Style, ASize);
                op.Value = piece.Text;
                Current().Ops.push_back(op);
                x += Advance(FCr, op.Font, piece.Text);
            }
        }
    }

    void Text(double AX, double ABaseline, const FontSpec& AFont, const std::string& AText, double AGrey = 0) {
        Op op;
        op.Type = Op::Text;
        op.X = AX;
        op.Y = ABaseline;
        op.Font = AFont;
        op.Value = AText;
        op.Grey = AGrey;
        Current().Ops.push_back(op);
    }

    void Rule(double AX, double AY, double AW, double AH, double AGrey, bool AFill) {
        Op op;
        op.Type = AFill ? Op::Fill : Op::Rule;
        op.X = AX;
        op.Y = AY;
        op.W = AW;
        op.H = AH;
        op.Grey = AGrey;
        Current().Ops.push_back(op);
    }

    // Lays out wrapped text at AIndent and puts AMarker 14 points left of the first line. A bullet
    // at indent 18 therefore sits 4 points right of the margin.
    void Flow(const std::vector<Word>& AWords, double AIndent, const std::string& AMarker) {
        const double lineHeight = BodySize * LineFactor;
        const auto lines = Break(AWords, TextWidth - AIndent, BodySize);
        bool first = true;
        for (const auto& line : lines) {
            Need(lineHeight);
            // The baseline is one font size below the line's top.
            const double baseline = FY + BodySize;
            if (first && !AMarker.empty()) Text(MarginLeft + AIndent - 14, baseline, FontOf(Face::Body, BodySize), AMarker);
            DrawWords(line, MarginLeft + AIndent, baseline, BodySize);
            FY += lineHeight;
            first = false;
        }
    }

    // Appends the operations for one block at the cursor. AAutoId counts across all blocks and
    // names headings without an id "section-1", "section-2" and so on.
    void Add(const Block& ABlock, int& AAutoId) {
        switch (ABlock.Type) {
        case Block::Heading: {
            // Indexed by level 1 to 3; index 0 is unused.
            static const double sizes[] = {0, 20, 14.5, 12};
            const double size = sizes[ABlock.Level];
            if (ABlock.Level == 1) {
                // A level-1 heading always starts a new page.
                NewPage();
            } else {
                Space(ABlock.Level == 2 ? 12 : 8);
                // For level 2 this needs 14.5 × 1.4 + 4 × 14.49 ≈ 78.3 points.
                Need(size * 1.4 + 4 * BodySize * LineFactor); // a heading keeps a few lines with it
            }
            const std::string id = ABlock.Id.empty() ? "section-" + std::to_string(++AAutoId) : ABlock.Id;
            // The destination sits 12 points above the heading so that a viewer shows a little
            // space over it.
            Dest(id, FY - 12);
            const FontSpec font{SansFont, true, size};
            const std::vector<Word> words = Words(ABlock.Text); // the lines point into it
            const auto lines = Break(words, TextWidth, size);
            for (const auto& line : lines) {
                std::string text;
                for (const auto& [offset, word] : line) {
                    if (!text.empty()) text += ' ';
                    for (const Piece& piece : *word) text += piece.Text;
                }
                // Each heading line is rebuilt as plain text, dropping inline styles, and drawn as
                // one sans-bold text; level 1 is dark grey.
                Text(MarginLeft, FY + size, font, text, ABlock.Level == 1 ? 0.12 : 0);
                FY += size * 1.3;
            }
            if (ABlock.Level == 1) {
                Rule(MarginLeft, FY + 2, TextWidth, 1.2, 0.35, true);
                FY += 14;
            } else {
                FY += 3;
            }
            // Only levels 1 and 2 enter the outline and the contents, with the page the heading
            // was placed on.
            if (ABlock.Level <= 2) Outline.push_back({ABlock.Level, ABlock.Text, id, PageNumber()});
            return;
        }
        case Block::Anchor:
            Dest(ABlock.Id, FY - 6);
            return;
        case Block::Paragraph:
            Flow(ABlock.Words, 0, {});
            // A paragraph is followed by 0.6 × 10.5 = 6.3 points of space.
            FY += BodySize * 0.6;
            return;
        case Block::Bullet:
            Flow(ABlock.Words, 18, "\u2022");
            FY += BodySize * 0.15;
            return;
        case Block::Numbered:
            Flow(ABlock.Words, 20, ABlock.Text);
            FY += BodySize * 0.15;
            return;
        case Block::Code: {
            const double size = BodySize * 0.9;
            const double lineHeight = size * 1.3;
            for (const std::string& line : ABlock.Lines) {
                Need(lineHeight);
                // Every code line gets its own light grey band and is not wrapped.
                Rule(MarginLeft, FY, TextWidth, lineHeight, 0.94, true);
                // Passing size / 0.92 cancels FontOf's fixed-font scale, so the text is set at
                // size.
                Text(MarginLeft + 8, FY + size, FontOf(Face::Mono, size / 0.92), line);
                FY += lineHeight;
            }
            FY += BodySize * 0.6;
            return;
        }
        case Block::Table:
            AddTable(ABlock);
            return;
        }
    }

    void AddTable(const Block& ABlock) {
        if (ABlock.Rows.empty()) return;
        const double size = BodySize * 0.92;
        std::size_t columns = 0;
        for (const auto& row : ABlock.Rows) columns = std::max(columns, row.size());
        // Column widths by the longest word and the text in each column, within the text width.
        std::vector<double> natural(columns, 20), longest(columns, 10);
        for (const auto& row : ABlock.Rows)
            for (std::size_t c = 0; c < row.size(); ++c) {
                double total = 0;
                for (const Word& word : row[c]) {
                    double width = 0;
                    for (const Piece& piece : word) width += Advance(FCr, FontOf(piece.Style, size), piece.Text);
                    longest[c] = std::max(longest[c], width + 10);
                    total += width + 3;
                }
                natural[c] = std::max(natural[c], total + 10);
            }
        double sumNatural = 0;
        for (double w : natural) sumNatural += w;
        std::vector<double> widths(columns);
        for (std::size_t c = 0; c < columns; ++c)
            widths[c] = sumNatural <= TextWidth ? natural[c] : std::max(longest[c], TextWidth * natural[c] / sumNatural);
        double sum = 0;
        for (double w : widths) sum += w;
        // The longest-word floors can still overflow, so all widths are scaled down together.
        if (sum > TextWidth)
            for (double& w : widths) w *= TextWidth / sum;

        const double lineHeight = size * 1.3;
        bool header = true;
        for (const auto& row : ABlock.Rows) {
            std::vector<std::vector<std::vector<std::pair<double, const Word*>>>> cells;
            std::size_t height = 1;
            for (std::size_t c = 0; c < columns; ++c) {
                static const std::vector<Word> empty;
                // A missing cell breaks into one empty line, so every row is at least one line
                // high.
                cells.push_back(Break(c < row.size() ? row[c] : empty, widths[c] - 10, size));
                height = std::max(height, cells.back().size());
            }
            // For a one-line row at size 9.66: 9.66 × 1.3 + 6 ≈ 18.56 points.
            const double rowHeight = static_cast<double>(height) * lineHeight + 6;
            // A row is never split across pages.
            Need(rowHeight);
            // The first row is the heading: it is shaded and set in bold.
            if (header) Rule(MarginLeft, FY, sum, rowHeight, 0.9, true);
            double x = MarginLeft;
            for (std::size_t c = 0; c < columns; ++c) {
                double y = FY + 3 + size;
                for (auto& line : cells[c]) {
                    DrawWords(line, x + 5, y, size, header);
                    y += lineHeight;
                }
                x += widths[c];
            }
            // A thin rule closes each row.
            Rule(MarginLeft, FY + rowHeight, sum, 0.5, 0.6, true);
            FY += rowHeight;
            header = false;
        }
        FY += BodySize * 0.8;
    }

private:
    cairo_t* FCr;
    double FY = MarginTop;
};

// Replays one page's operations on a cairo context.
void Render(cairo_t* ACr, const Page& APage) {
    for (const Op& op : APage.Ops) {
        switch (op.Type) {
        case Op::Text:
            UseFont(ACr, op.Font);
            cairo_set_source_rgb(ACr, op.Grey, op.Grey, op.Grey);
            cairo_move_to(ACr, op.X, op.Y);
            cairo_show_text(ACr, op.Value.c_str());
            break;
        case Op::Rule:
        case Op::Fill:
            cairo_set_source_rgb(ACr, op.Grey, op.Grey, op.Grey);
            cairo_rectangle(ACr, op.X, op.Y, op.W, op.H);
            cairo_fill(ACr);
            break;
        case Op::Dest: {
            // Positions are truncated to whole points. Explicit ids pass IsPlainId, so they
            // contain no quote that would break these attributes.
            const std::string attributes = "name='" + op.Value + "' x=" + std::to_string(static_cast<int>(op.X)) +
                                           " y=" + std::to_string(static_cast<int>(op.Y));
            cairo_tag_begin(ACr, CAIRO_TAG_DEST, attributes.c_str());
            cairo_tag_end(ACr, CAIRO_TAG_DEST);
            break;
        }
        case Op::LinkBegin: {
            // Everything drawn between LinkBegin and LinkEnd becomes the clickable area of the
            // link to that destination.
            const std::string attributes = "dest='" + op.Value + "'";
            cairo_tag_begin(ACr, CAIRO_TAG_LINK, attributes.c_str());
            break;
        }
        case Op::LinkEnd:
            cairo_tag_end(ACr, CAIRO_TAG_LINK);
            break;
        }
    }
}

// Adds a grey rule, the version line and the page number below the bottom margin. The number is
// right-aligned by an estimate of 6 points per digit, not by measuring.
void Footer(Page& APage, int ANumber, const std::string& AVersionLine) {
    Op rule;
    rule.Type = Op::Fill;
    rule.X = MarginLeft;
    rule.Y = PageHeight - MarginBottom + 18;
    rule.W = TextWidth;
    rule.H = 0.5;
    rule.Grey = 0.6;
    APage.Ops.push_back(rule);
    Op left;
    left.X = MarginLeft;
    left.Y = PageHeight - MarginBottom + 32;
    left.Font = {SansFont, false, 8};
    left.Value = AVersionLine;
    left.Grey = 0.35;
    APage.Ops.push_back(left);
    Op right = left;
    right.Value = std::to_string(ANumber);
    right.X = PageWidth - MarginRight - 6.0 * static_cast<double>(right.Value.size());
    APage.Ops.push_back(right);
}

void DrawTitlePage(cairo_t* ACr, const std::string& AVersionLine) {
    // The title page's destination is named 'main', which main reserves in its id set.
    cairo_tag_begin(ACr, CAIRO_TAG_DEST, "name='main' x=0 y=0");
    cairo_tag_end(ACr, CAIRO_TAG_DEST);
    // A beach ball of a reverse fault.
    const double cx = PageWidth / 2, cy = 300, r = 80;
    cairo_set_line_width(ACr, 2);
    cairo_arc(ACr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgb(ACr, 1, 1, 1);
    cairo_fill_preserve(ACr);
    cairo_set_source_rgb(ACr, 0.1, 0.1, 0.1);
    cairo_stroke(ACr);
    cairo_set_source_rgb(ACr, 0.78, 0.16, 0.16);
    // Two red sectors of 140 degrees each, starting at −160 and 20 degrees.
    for (double start : {-160.0, 20.0}) {
        cairo_move_to(ACr, cx, cy);
        cairo_arc(ACr, cx, cy, r, start * M_PI / 180, (start + 140) * M_PI / 180);
        cairo_close_path(ACr);
        cairo_fill(ACr);
    }
    cairo_set_source_rgb(ACr, 0.1, 0.1, 0.1);
    // The circle's outline is stroked again over the sectors.
    cairo_arc(ACr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(ACr);

    auto centred = [&](const FontSpec& AFont, double AY, const std::string& AText, double AGrey) {
        UseFont(ACr, AFont);
        cairo_text_extents_t extents;
        cairo_text_extents(ACr, AText.c_str(), &extents);
        cairo_set_source_rgb(ACr, AGrey, AGrey, AGrey);
        // Centred by the text's advance.
        cairo_move_to(ACr, (PageWidth - extents.x_advance) / 2, AY);
        cairo_show_text(ACr, AText.c_str());
    };
    centred({SansFont, true, 44}, 480, "TAVO", 0.1);
    centred({SansFont, false, 15}, 512, "Seismic moment tensor and source parameters assessment", 0.25);
    centred({SansFont, true, 18}, 570, "User manual", 0.1);
    centred({SansFont, false, 11}, 600, AVersionLine, 0.35);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: manual-pdf OUT.pdf CHAPTER.md...\n");
        return 2;
    }
    try {
        const std::string output = argv[1];
        // The version line is built from the generator and code name in BuildInfo.
        const std::string versionLine = std::string(Tavo::BuildInfo::Generator) + " (" + Tavo::BuildInfo::CodeName + ")";
        std::vector<Block> blocks;
        for (int i = 2; i < argc; ++i) {
            std::vector<Block> chapter = Parse(argv[i]);
            blocks.insert(blocks.end(), chapter.begin(), chapter.end());
        }
        // "main" is reserved for the title page. An explicit id used twice stops the run; the
        // generated "section-N" ids are not checked here.
        std::set<std::string> ids{"main"};
        for (const Block& block : blocks)
            if (!block.Id.empty() && !ids.insert(block.Id).second) Fail("destination used twice: " + block.Id);

        // Measuring happens on a scratch surface; the pages are laid out before anything is drawn,
        // so the table of contents knows the page of every heading.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        // An 8 × 8 image surface serves only to measure text.
        cairo_t* measure = cairo_create(scratch);

        // Contents: one line per level-1 and level-2 heading; its page count does not depend on
        // the numbers, so the body can be numbered before the contents are drawn.
        std::size_t entries = 0;
        for (const Block& block : blocks)
            if (block.Type == Block::Heading && block.Level <= 2) ++entries;
        const double entryHeight = 15;
        // (841.89 − 60 − 64 − 50) / 15 ≈ 44.5 gives 44 entries per page; 45 entries then count as
        // 2 contents pages.
        const std::size_t perPage = static_cast<std::size_t>((PageHeight - MarginTop - MarginBottom - 50) / entryHeight);
        const int contentsPages = static_cast<int>((entries + perPage - 1) / perPage);

        Layout body(measure);
        // The title page is page 1, so with one contents page the body starts at 3.
        body.FirstPageNumber = 2 + contentsPages;
        int autoId = 0;
        for (const Block& block : blocks) body.Add(block, autoId);

        Layout contents(measure);
        contents.FirstPageNumber = 2;
        // The first contents page is started explicitly before the title is placed on it.
        contents.NewPage();
        contents.Text(MarginLeft, MarginTop + 20, {SansFont, true, 20}, "Contents", 0.12);
        double y = MarginTop + 50;
        for (const OutlineEntry& entry : body.Outline) {
            // The first page starts lower, below the title; later pages start at the top margin.
            if (y + entryHeight > PageHeight - MarginBottom) {
                contents.NewPage();
                y = MarginTop;
            }
            const double indent = entry.Level == 1 ? 0 : 18;
            const FontSpec font{SansFont, entry.Level == 1, entry.Level == 1 ? 10.5 : 10};
            // The link wraps both the entry's text and its page number.
            Op begin;
            begin.Type = Op::LinkBegin;
            begin.Value = entry.Id;
            contents.Current().Ops.push_back(begin);
            contents.Text(MarginLeft + indent, y + 11, font, entry.Text);
            const std::string number = std::to_string(entry.PageNumber);
            // The page number is right-aligned by measuring it.
            contents.Text(PageWidth - MarginRight - Advance(measure, font, number), y + 11, font, number);
            Op end;
            end.Type = Op::LinkEnd;
            contents.Current().Ops.push_back(end);
            y += entryHeight;
        }
        // The measuring context is freed once both layouts are complete; nothing measures after
        // this.
        cairo_destroy(measure);
        cairo_surface_destroy(scratch);

        cairo_surface_t* surface = cairo_pdf_surface_create(output.c_str(), PageWidth, PageHeight);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "TAVO User manual");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, versionLine.c_str());
        cairo_t* cr = cairo_create(surface);
        DrawTitlePage(cr, versionLine);
        cairo_show_page(cr);
        // Page numbers run on from the contents through the body; the title page shows none.
        int number = 2;
        for (Page& page : contents.Pages) {
            Footer(page, number++, versionLine);
            Render(cr, page);
            cairo_show_page(cr);
        }
        for (Page& page : body.Pages) {
            Footer(page, number++, versionLine);
            Render(cr, page);
            cairo_show_page(cr);
        }
        // Level-2 entries attach to the latest level-1 entry, or to the root if none has come yet.
        int parent = CAIRO_PDF_OUTLINE_ROOT;
        for (const OutlineEntry& entry : body.Outline) {
            const std::string link = "dest='" + entry.Id + "'";
            const int id = cairo_pdf_surface_add_outline(surface, entry.Level == 1 ? CAIRO_PDF_OUTLINE_ROOT : parent,
                                                         entry.Text.c_str(), link.c_str(), cairo_pdf_outline_flags_t(0));
            if (entry.Level == 1) parent = id;
        }
        cairo_destroy(cr);
        // Finishing writes out the PDF, so the status is read only afterwards, and the surface is
        // destroyed before any failure is raised.
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) Fail(std::string("cairo: ") + cairo_status_to_string(status));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "manual-pdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
