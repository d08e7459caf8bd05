/*
 * Turns a ManPage, a description of a program in plain text, into roff source and writes it to a
 * file. roffManPage puts out the header, name and synopsis, then each section through section(),
 * which relies on paragraphs, options and examples. Text from the page reaches the output through
 * roffLine, which escapes what roff would interpret; macros and font changes are added around its
 * result and must not be passed through it again. writeManPageProgram wraps this as the body of a
 * main function.
 */
#include "platform/ManPage.h"

#include "platform/AtomicFile.h"
#include "platform/Version.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <utility>

namespace pelmora {

namespace {

// The pieces one after the other, appended: GCC 12 at -O3 warns falsely on
// "literal" + std::string.
template <class... Pieces> std::string concat(const Pieces&... pieces) {
    std::string text;
    (text.append(pieces), ...);
    return text;
}

// The code point of the UTF-8 sequence at `i`, and how many bytes it took; a byte that
// starts no valid sequence counts as U+FFFD on its own.
std::pair<std::uint32_t, std::size_t> codePointAt(std::string_view text, std::size_t i) {
    // Read as unsigned, since char may be signed and the comparisons below need values up to 0xFF.
    const auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
    const std::uint8_t lead = byte(i);
    // C0 and C1 could start only overlong forms, and F5 upwards lies beyond UTF-8's range, so
    // these get length 0, like stray continuation bytes.
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || i + length > text.size()) {
        return {0xFFFD, 1};
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 97
    // that leaves 3, and the loop makes (3 << 6) | 0x17 = 0xD7.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        // Only the lead byte is consumed, so the byte that broke the sequence is looked at again
        // as a possible start.
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogates are no characters of their own and are not valid in UTF-8.
    if (code >= 0xD800 && code <= 0xDFFF) {
        return {0xFFFD, 1};
    }
    return {code, length};
}

// groff's name of a character by its code point: \[u00D7], at least four upper-case digits.
std::string unicodeEscape(std::uint32_t code) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", unsigned(code));
    return concat("\\[u", digits, "]");
}

std::string trimmed(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(start, line.find_last_not_of(" \t") - start + 1));
}

// A final line feed yields one more, empty line, and an empty text yields a single empty line;
// paragraphs skips both.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// \fR goes back to roman rather than to the font before, so bold and italic do not nest.
std::string bold(std::string_view text) {
    return concat("\\fB", roffLine(text), "\\fR");
}

std::string italic(std::string_view text) {
    return concat("\\fI", roffLine(text), "\\fR");
}

// A macro's argument in double quotes.
std::string argument(std::string_view text) {
    std::string quoted = "\"";
    // roffLine leaves double quotes alone, and a bare one would end the argument, so they are
    // replaced here, after escaping.
    for (const char c : roffLine(text)) {
        quoted += c == '"' ? std::string("\\(dq") : std::string(1, c);
    }
    return quoted + "\"";
}

// Filled text: each line of `text` trimmed and escaped, each paragraph started by `macro`
// (.PP, or .IP to stay indented below a tag). The first one needs none where the text
// follows a heading or a tag.
std::string paragraphs(std::string_view text, std::string_view macro, bool startsParagraph) {
    // With .PP and no opening macro, the lines "a", " b", "" and "c" come out as a, .br, b, .PP,
    // c: an indented line starts on a new output line, and a blank one ends the paragraph.
    std::string roff;
    bool inParagraph = false;
    bool first = true;
    for (const std::string_view raw : linesOf(text)) {
        const std::string line = trimmed(raw);
        if (line.empty()) {
            inParagraph = false;
            continue;
        }
        if (!inParagraph) {
            roff += first && !startsParagraph ? "" : std::string(macro) + "\n";
            inParagraph = true;
        } else if (raw.front() == ' ' || raw.front() == '\t') {
            roff += ".br\n";
        }
        roff += roffLine(line) + "\n";
        first = false;
    }
    return roff;
}

bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// A form of the command line: the command and options in bold, what the user fills in in
// italics, brackets and bars plain.
std::string synopsisLine(std::string_view form, std::string_view command) {
    std::string roff;
    // Splits the form into runs of word and other characters. For the command pelmora, "pelmora
    // [--jobs N]" gives pelmora and --jobs in bold, N in italics, and the blanks and brackets
    // plain.
    std::size_t i = 0;
    while (i < form.size()) {
        std::size_t end = i;
        // The character at `i` matches itself, so a run has at least one character and the outer
        // loop moves on. Bytes of a UTF-8 sequence are all non-word characters and stay in one
        // run.
        while (end < form.size() && isWordCharacter(form[end]) == isWordCharacter(form[i])) {
            ++end;
        }
        const std::string_view run = form.substr(i, end - i);
        if (!isWordCharacter(form[i])) {
            roff += roffLine(run);
        } else if (run == command || run.front() == '-') {
            roff += bold(run);
        } else {
            roff += italic(run);
        }
        i = end;
    }
    return roff;
}

std::string optionTag(const ManOption& option) {
    std::string tag;
    if (!option.shortName.empty()) {
        tag += concat(bold(option.shortName), ", ");
    }
    tag += bold(option.longName);
    if (!option.value.empty()) {
        tag += concat(" ", italic(option.value));
    }
    return tag;
}

std::string options(const std::vector<ManOption>& rows) {
    std::string roff;
    for (const ManOption& option : rows) {
        // The tag must be the single line after .TP; the text follows it directly, hence no macro
        // before its first paragraph.
        roff += concat(".TP\n", optionTag(option), "\n", paragraphs(option.text, ".IP", false));
        if (!option.items.empty()) {
            // .RS and .RE indent the items below their option; they have to stay paired, or what
            // follows would be shifted.
            roff += ".RS\n";
            for (const auto& [name, text] : option.items) {
                roff += concat(".TP\n", bold(name), "\n", paragraphs(text, ".IP", false));
            }
            roff += ".RE\n";
        }
    }
    return roff;
}

std::string examples(const std::vector<ManExample>& rows) {
    std::string roff;
    for (const ManExample& example : rows) {
        roff += paragraphs(example.text, ".PP", true);
        // .nf stops filling, so the command is not joined with other text or rewrapped; .fi turns
        // filling on again.
        roff += concat(".PP\n.RS 4\n.nf\n", roffLine(example.command), "\n.fi\n.RE\n");
    }
    return roff;
}

std::string section(const ManSection& s) {
    std::string roff = concat(".SH ", argument(s.title), "\n");
    roff += paragraphs(s.text, ".PP", false);
    for (const auto& [term, text] : s.terms) {
        roff += concat(".TP\n", bold(term), "\n", paragraphs(text, ".IP", false));
    }
    roff += options(s.options);
    roff += examples(s.examples);
    return roff;
}

// Changes ASCII letters only, whatever the locale, so UTF-8 sequences come through whole.
std::string upperCase(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return text;
}

// "pelmora(1)" as a reference: the name in bold.
std::string reference(std::string_view name) {
    const std::size_t paren = name.find('(');
    if (paren == std::string_view::npos) {
        return bold(name);
    }
    // "pelmora(1)" becomes \fBpelmora\fR(1).
    return bold(name.substr(0, paren)) + roffLine(name.substr(paren));
}

} // namespace

// The result stays on one output line: a tab becomes a blank, and other control characters, line
// feeds included, are dropped.
std::string roffLine(std::string_view text) {
    std::string roff;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::uint8_t(c) >= 0x80) {
            const auto [code, length] = codePointAt(text, i);
            roff += unicodeEscape(code);
            // Skips the whole sequence, or one byte if it was invalid, so the loop always
            // advances.
            i += length;
            continue;
        }
        // Quotes, accents, carets and tildes named, so that every groff shows them as the
        // ASCII characters a reader copies into a shell, never as typographic ones.
        static constexpr std::pair<char, std::string_view> kNamed[] = {
            {'\\', "\\(rs"}, {'-', "\\-"},   {'\'', "\\(aq"}, {'`', "\\(ga"},
            {'^', "\\(ha"},  {'~', "\\(ti"}, {'\t', " "},
        };
        const auto* named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                         [c](const auto& entry) { return entry.first == c; });
        if (named != std::end(kNamed)) {
            roff += named->second;
        } else if (std::uint8_t(c) >= 0x20 && c != 0x7F) {
            roff += c;
        }
        ++i;
    }
    // A dot at the start of a line marks a roff request. The zero-width \& in front keeps
    // ".bashrc" as text; a leading apostrophe, the other such mark, has already become \(aq.
    if (!roff.empty() && roff.front() == '.') {
        roff.insert(0, "\\&");
    }
    return roff;
}

std::string roffManPage(const ManPage& page) {
    std::string roff = ".\\\" Made at build time from the program's own texts.\n";
    // .TH takes its arguments by position, so an empty manual name is still written as a pair of
    // quotes.
    roff += concat(".TH ", argument(upperCase(page.name)), " ", std::to_string(page.section), " ",
                   argument(page.date), " ", argument(page.source), " ",
                   argument(page.section == 1 ? "User Commands" : ""), "\n");
    roff += concat(".SH NAME\n", roffLine(page.name), " \\- ", roffLine(page.summary), "\n");
    roff += ".SH SYNOPSIS\n";
    for (std::size_t i = 0; i < page.synopsis.size(); ++i) {
        // Each form after the first gets a .br, or filling would run them together.
        roff += concat(i > 0 ? ".br\n" : "", synopsisLine(page.synopsis[i], page.name), "\n");
    }
    for (const ManSection& s : page.sections) {
        roff += section(s);
    }
    if (!page.copyright.empty()) {
        roff += section({"COPYRIGHT", page.copyright});
    }
    if (!page.seeAlso.empty()) {
        roff += ".SH \"SEE ALSO\"\n";
        for (std::size_t i = 0; i < page.seeAlso.size(); ++i) {
            roff += reference(page.seeAlso[i]) + (i + 1 < page.seeAlso.size() ? ",\n" : "\n");
        }
    }
    return roff;
}

// Fills in what does not depend on the program's options; the synopsis, sections and references
// are left for the caller to add.
ManPage programManPage(std::string name, std::string summary) {
    ManPage page;
    page.name = std::move(name);
    page.summary = std::move(summary);
    page.date = kReleaseDate;
    page.source = std::string("Pelmora 2000 ") + kProgramVersion;
    page.copyright = std::string(kProgramCopyright) +
                     ".\n\nPelmora 2000 is released under the MIT licence: see the file LICENSE "
                     "of its sources, or the copyright file of its package.";
    return page;
}

// Returns an exit status: 0 when written, 1 when building or writing the page threw, 2 for a wrong
// number of arguments.
int writeManPageProgram(int argc, char** argv, const ManPage& page) {
    const char* program = argc > 0 ? argv[0] : "man page generator";
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", program);
        return 2;
    }
    try {
        // Built in full before the output is touched, so an exception in here leaves an existing
        // file as it was.
        const std::string roff = roffManPage(page);
        writeFileAtomically(argv[1], [&](ByteSink& file) {
            file.write({reinterpret_cast<const std::uint8_t*>(roff.data()), roff.size()});
        });
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

} // namespace pelmora
