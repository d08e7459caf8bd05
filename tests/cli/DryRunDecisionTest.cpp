// What a dry run says of a file is what the real run writes: entry 0's colour, which pixels
// are at index 0, exact or reduced. Every kind of source under every kind of transparent
// colour, both palettes and both reduce modes, through the real pelmora-import; sources made
// here, outputs read back with libpng.
#include "GifFile.h"
#include "imagefile/InputTestSupport.h"
#include "support/LibpngReader.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using pelmora::test::DecodedPng;

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr int kSide = 32; // an icon's own size, so that no source is scaled
const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kOrange{200, 100, 50};
const std::vector<Rgb> kPalette = {{255, 0, 255}, kOrange,       {40, 180, 90}, kBlack,
                                   kWhite,        {30, 60, 200}, kBlack,        kBlack};
constexpr int kPaletteColors = 6; // the rest pads the GIF's table

int patternIndex(int x, int y) {
    return (x / 4 + 2 * (y / 4)) % kPaletteColors;
}

// One pixel as its maker meant it.
struct Drawn {
    Rgb own;         // its straight colour, shown where it is not see-through
    bool seeThrough; // left out by the source's own transparency
    Rgb drawn;       // the picture drawn over white; a colour key keeps its stored colour
};

// A kind of source: how it is made and what each of its pixels is.
struct SourceKind {
    const char* file;
    bool ownTransparency;        // anything the game must leave out, by alpha or by entry 0
    std::optional<Rgb> keyColor; // the PNG's colour key: first-entry's colour
    void (*make)(const fs::path& path);
    Drawn (*at)(int x, int y);
};

std::vector<std::uint8_t> paletteBytes() {
    std::vector<std::uint8_t> plte;
    for (int i = 0; i < kPaletteColors; ++i) {
        plte.insert(plte.end(), kPalette[std::size_t(i)].begin(), kPalette[std::size_t(i)].end());
    }
    return plte;
}

// An indexed PNG of the pattern; `trns` marks entries see-through.
void writeIndexedPng(const fs::path& path, std::optional<std::vector<std::uint8_t>> trns) {
    pelmora::test::PngSpec spec;
    spec.width = spec.height = kSide;
    spec.colorType = 3;
    spec.plte = paletteBytes();
    spec.trns = std::move(trns);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            spec.samples.push_back(std::uint8_t(patternIndex(x, y)));
        }
    }
    pelmora::test::writeFileBytes(path, pelmora::test::makePng(spec));
}

// The pattern's pixels with entry `seeThrough` left out, drawn over white unless its
// colour is a key.
Drawn patternPixel(int x, int y, int seeThrough, bool colorKey = false) {
    const int i = patternIndex(x, y);
    const Rgb own = kPalette[std::size_t(i)];
    return {own, i == seeThrough, i == seeThrough && !colorKey ? kWhite : own};
}

// An icon of one 24-bit entry whose AND mask hides the white of the pattern; hidden pixels
// are black in the colour bits, so that the desktop draws them white.
void writeIcon(const fs::path& path) {
    std::vector<std::uint8_t> colorRows, maskRows;
    for (int y = kSide - 1; y >= 0; --y) { // bottom row first
        std::uint32_t bits = 0;
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = patternPixel(x, y, 4);
            const Rgb c = p.seeThrough ? kBlack : p.own;
            colorRows.insert(colorRows.end(), {c[2], c[1], c[0]});
            bits |= std::uint32_t(p.seeThrough) << (31 - x);
        }
        maskRows.insert(maskRows.end(), {std::uint8_t(bits >> 24), std::uint8_t(bits >> 16),
                                         std::uint8_t(bits >> 8), std::uint8_t(bits)});
    }
    pelmora::test::writeFileBytes(path,
                                  pelmora::test::makeIcon(kSide, kSide, 24, colorRows, maskRows));
}

// Pixels through libpng's writer: their own colour, alpha 0 where see-through.
void writeDrawn(const fs::path& path, int channels, Drawn (*at)(int x, int y)) {
    pelmora::test::writeWithLibpng(path, kSide, kSide, channels, [&](int x, int y) {
        const Drawn p = at(x, y);
        return std::array<std::uint8_t, 4>{p.own[0], p.own[1], p.own[2],
                                           std::uint8_t(p.seeThrough ? 0 : 255)};
    });
}

// A sprite: its white ground see-through (half of it with alpha 100), the rest shown,
// black included.
Drawn rgbaPixel(int x, int y) {
    return patternPixel(x, y, 4);
}

void writeRgba(const fs::path& path) {
    pelmora::test::writeWithLibpng(path, kSide, kSide, 4, [](int x, int y) {
        const Drawn p = rgbaPixel(x, y);
        if (!p.seeThrough) {
            return std::array<std::uint8_t, 4>{p.own[0], p.own[1], p.own[2], 255};
        }
        return x % 2 == 0 ? std::array<std::uint8_t, 4>{10, 20, 30, 0}
                          : std::array<std::uint8_t, 4>{255, 255, 255, 100};
    });
}

constexpr std::array<std::uint8_t, 4> kGreys = {0, 90, 160, 255};

Drawn greyAlphaPixel(int x, int y) {
    const int i = patternIndex(x, y);
    const std::uint8_t g = kGreys[std::size_t(i % 4)];
    return {{g, g, g}, i == 4, i == 4 ? kWhite : Rgb{g, g, g}};
}

void writeGreyAlpha(const fs::path& path) {
    pelmora::test::PngSpec spec;
    spec.width = spec.height = kSide;
    spec.colorType = 4;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = greyAlphaPixel(x, y);
            spec.samples.insert(spec.samples.end(),
                                {p.own[0], std::uint8_t(p.seeThrough ? 0 : 255)});
        }
    }
    pelmora::test::writeFileBytes(path, pelmora::test::makePng(spec));
}

// No black, so that black of first-entry is a colour no pixel has.
Drawn opaquePixel(int x, int y) {
    const Rgb c =
        patternIndex(x, y) == 3 ? Rgb{90, 90, 90} : kPalette[std::size_t(patternIndex(x, y))];
    return {c, false, c};
}

// Far more colours than a palette holds.
Drawn manyPixel(int x, int y) {
    const Rgb c{std::uint8_t(x * 8), std::uint8_t(y * 8), 100};
    return {c, false, c};
}

Drawn manyAlphaPixel(int x, int y) {
    const Rgb c{std::uint8_t(x * 8), std::uint8_t(y * 8), 100};
    return {c, x < 8, x < 8 ? kWhite : c};
}

// The game leaves out an indexed picture's entry 0; one entry marked by tRNS is a colour key.
const SourceKind kSources[] = {
    {"indexed.png", true, std::nullopt, [](const fs::path& p) { writeIndexedPng(p, std::nullopt); },
     [](int x, int y) { return patternPixel(x, y, 0, true); }},
    {"trns-entry0.png", true, kPalette[0],
     [](const fs::path& p) { writeIndexedPng(p, std::vector<std::uint8_t>{0}); },
     [](int x, int y) { return patternPixel(x, y, 0, true); }},
    // Entry 0 is shown here: under `source` index 0 takes a colour no shown pixel has.
    {"trns-entry5.png", true, kPalette[5],
     [](const fs::path& p) {
         writeIndexedPng(p, std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0});
     },
     [](int x, int y) { return patternPixel(x, y, 5, true); }},
    // Its transparent index is white, as any picture of it drawn over white shows it.
    {"transparent-index.gif", true, std::nullopt,
     [](const fs::path& p) { pelmora::test::writeGif(p, kSide, kSide, kPalette, 4, patternIndex); },
     [](int x, int y) { return patternPixel(x, y, 4); }},
    {"rgba.png", true, std::nullopt, writeRgba, rgbaPixel},
    {"grey-alpha.png", true, std::nullopt, writeGreyAlpha, greyAlphaPixel},
    {"mask.ico", true, std::nullopt, writeIcon, [](int x, int y) { return patternPixel(x, y, 4); }},
    {"opaque.png", false, std::nullopt, [](const fs::path& p) { writeDrawn(p, 3, opaquePixel); },
     opaquePixel},
    {"many.png", false, std::nullopt, [](const fs::path& p) { writeDrawn(p, 3, manyPixel); },
     manyPixel},
    {"many-alpha.png", true, std::nullopt,
     [](const fs::path& p) { writeDrawn(p, 4, manyAlphaPixel); }, manyAlphaPixel},
};

// One set of options: --transparent, --quality, --reduce.
using Options = std::tuple<std::string, std::string, std::string>;

// What the dry run printed for one file: "#RRGGBB" or "none", and "exact" or "reduced".
struct Printed {
    std::string transparent;
    std::string colors;
};

std::map<std::string, Printed> printedDecisions(const std::string& out) {
    std::map<std::string, Printed> decisions;
    for (const std::string& line : pelmora::test::linesOf(out)) {
        std::vector<std::string> fields;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() == 6 && fields[4].rfind("transparent ", 0) == 0) {
            decisions[fs::path(fields[0]).filename().string()] = {fields[4].substr(12), fields[5]};
        }
    }
    return decisions;
}

std::string colorName(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c[0], c[1], c[2]);
    return text;
}

class DryRunDecision : public ::testing::TestWithParam<Options> {
protected:
    void SetUp() override {
        fs::create_directories(sources);
        fs::create_directory(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        fs::create_directory(scratch);
        for (const SourceKind& kind : kSources) {
            kind.make(sources / kind.file);
        }
    }

    pelmora::test::RunResult run(bool dry) const {
        const auto& [transparent, quality, reduce] = GetParam();
        std::vector<std::string> args = {
            "--project", project.string(), "--category", "Picture", "--transparent", transparent,
            "--quality", quality,          "--reduce",   reduce,    sources.string()};
        if (dry) {
            args.insert(args.begin(), "--dry-run");
        }
        return pelmora::test::runProgram(PELMORA_IMPORT_PROGRAM, args, scratch);
    }

    void expectAsPrinted(const SourceKind& kind, const Printed& printed) const;

    pelmora::test::TempDir temp;
    fs::path sources = temp.path() / "art";
    fs::path project = temp.path() / "Game";
    fs::path scratch = temp.path() / "scratch";
};

void DryRunDecision::expectAsPrinted(const SourceKind& kind, const Printed& printed) const {
    const auto& [transparent, quality, reduce] = GetParam();
    const bool own = transparent == "source";
    // The colours the palette has to hold: the shown ones, or all of the picture as drawn.
    std::set<Rgb> colors;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = kind.at(x, y);
            if (!own || !p.seeThrough) {
                colors.insert(own ? p.own : p.drawn);
            }
        }
    }
    const bool exact = reduce == "auto" && colors.size() <= (own ? 255u : 256u);
    EXPECT_EQ(printed.colors, exact ? "exact" : "reduced");
    EXPECT_EQ(printed.transparent == "none", own && !kind.ownTransparency) << printed.transparent;

    const DecodedPng out = pelmora::test::decodeWithLibpng(pelmora::test::readFileBytes(
        project / "Picture" / (fs::path(kind.file).stem().string() + ".png")));
    ASSERT_EQ(out.palette.size(), 256u);
    const Rgb zero = out.palette[0];
    if (printed.transparent != "none") {
        EXPECT_EQ(printed.transparent, colorName(zero));
    }
    if (!own && exact) {
        const std::map<std::string, Rgb> meant = {{"first-entry", kind.keyColor.value_or(kBlack)},
                                                  {"top-left", kind.at(0, 0).drawn},
                                                  {"#C86432", kOrange}};
        if (colors.count(meant.at(transparent)) != 0 || transparent == "first-entry") {
            EXPECT_EQ(zero, meant.at(transparent));
        }
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = kind.at(x, y);
            const std::uint8_t index = out.pixels[std::size_t(y * kSide + x)];
            const Rgb shown = out.palette[index];
            // Index 0: the source's own see-through pixels, or every pixel of entry 0's colour
            // (after the reduction, where it reduced).
            const bool atZero = own ? p.seeThrough : (exact ? p.drawn : shown) == zero;
            ASSERT_EQ(index == 0, atZero) << "pixel " << x << "," << y;
            if (exact && index != 0) {
                ASSERT_EQ(shown, own ? p.own : p.drawn) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_P(DryRunDecision, TellsWhatTheRunWrites) {
    const pelmora::test::RunResult dry = run(true);
    ASSERT_EQ(dry.status, 0) << dry.err;
    ASSERT_FALSE(fs::exists(project / "Picture"));
    const pelmora::test::RunResult real = run(false);
    ASSERT_EQ(real.status, 0) << real.err;
    const std::map<std::string, Printed> printed = printedDecisions(dry.out);
    for (const SourceKind& kind : kSources) {
        SCOPED_TRACE(kind.file);
        ASSERT_EQ(printed.count(kind.file), 1u) << dry.out;
        expectAsPrinted(kind, printed.at(kind.file));
    }
}

std::string optionsName(const ::testing::TestParamInfo<Options>& info) {
    const auto& [transparent, quality, reduce] = info.param;
    const std::string kind = transparent[0] == '#' ? "given" : transparent;
    std::string name = kind + "_" + quality + "_" + reduce;
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

using Names = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(Options, DryRunDecision,
                         ::testing::Combine(::testing::ValuesIn(Names{"source", "first-entry",
                                                                      "top-left", "#C86432"}),
                                            ::testing::ValuesIn(Names{"best", "classic"}),
                                            ::testing::ValuesIn(Names{"auto", "always"})),
                         optionsName);

} // namespace
