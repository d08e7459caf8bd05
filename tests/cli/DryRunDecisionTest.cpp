// What a dry run says of a file is what the real run writes: entry 0's colour, which pixels
// are at index 0, exact or reduced. Every kind of source under every kind of transparent
// colour, both palettes and both reduce modes, through the real pelmora-import; sources made
// here, outputs read back with libpng. Whatever the source leaves see-through stays so under
// every kind, and a chosen colour takes exactly its own pixels, except where a source without
// alpha keeps its colours or is reduced to the classic palette: there a colour the palette
// lacks takes its nearest entry, with every pixel of that entry's colour.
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
};

// A kind of source: how it is made and what each of its pixels is.
struct SourceKind {
    const char* file;
    bool ownTransparency;        // anything the game must leave out, by alpha or by entry 0
    bool alpha;                  // see-through by alpha, not by an indexed entry 0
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

// The pattern's pixels with entry `seeThrough` left out.
Drawn patternPixel(int x, int y, int seeThrough) {
    const int i = patternIndex(x, y);
    return {kPalette[std::size_t(i)], i == seeThrough};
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
    return {{g, g, g}, i == 4};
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

// An anti-aliased sprite: alpha runs from 0 to 255 along the rows, across 127 and 128.
std::uint8_t softAlpha(int x, int y) {
    return std::uint8_t(x * 8 + y % 8);
}

Drawn softAlphaPixel(int x, int y) {
    return {kPalette[std::size_t(patternIndex(x, y))], softAlpha(x, y) < 128};
}

void writeSoftAlpha(const fs::path& path) {
    pelmora::test::writeWithLibpng(path, kSide, kSide, 4, [](int x, int y) {
        const Rgb c = softAlphaPixel(x, y).own;
        return std::array<std::uint8_t, 4>{c[0], c[1], c[2], softAlpha(x, y)};
    });
}

// No black, so that black of first-entry is a colour no pixel has.
Drawn opaquePixel(int x, int y) {
    const Rgb c =
        patternIndex(x, y) == 3 ? Rgb{90, 90, 90} : kPalette[std::size_t(patternIndex(x, y))];
    return {c, false};
}

// Far more colours than a palette holds: a photograph without any black.
Drawn manyPixel(int x, int y) {
    return {{std::uint8_t(x * 8), std::uint8_t(y * 8), 100}, false};
}

// A photograph with black shapes.
Drawn blackShapesPixel(int x, int y) {
    return (x / 8 + y / 8) % 3 == 0 ? Drawn{kBlack, false} : manyPixel(x, y);
}

Drawn manyAlphaPixel(int x, int y) {
    return {manyPixel(x, y).own, x < 8};
}

// The game leaves out an indexed picture's entry 0; one entry marked by tRNS is a colour key.
const SourceKind kSources[] = {
    {"indexed.png", true, false, std::nullopt,
     [](const fs::path& p) { writeIndexedPng(p, std::nullopt); },
     [](int x, int y) { return patternPixel(x, y, 0); }},
    {"trns-entry0.png", true, true, kPalette[0],
     [](const fs::path& p) { writeIndexedPng(p, std::vector<std::uint8_t>{0}); },
     [](int x, int y) { return patternPixel(x, y, 0); }},
    // Entry 0 is shown here: under `source` index 0 takes a colour no shown pixel has.
    {"trns-entry5.png", true, true, kPalette[5],
     [](const fs::path& p) {
         writeIndexedPng(p, std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0});
     },
     [](int x, int y) { return patternPixel(x, y, 5); }},
    {"transparent-index.gif", true, true, std::nullopt,
     [](const fs::path& p) { pelmora::test::writeGif(p, kSide, kSide, kPalette, 4, patternIndex); },
     [](int x, int y) { return patternPixel(x, y, 4); }},
    {"rgba.png", true, true, std::nullopt, writeRgba, rgbaPixel},
    {"soft-alpha.png", true, true, std::nullopt, writeSoftAlpha, softAlphaPixel},
    {"grey-alpha.png", true, true, std::nullopt, writeGreyAlpha, greyAlphaPixel},
    {"mask.ico", true, true, std::nullopt, writeIcon,
     [](int x, int y) { return patternPixel(x, y, 4); }},
    {"opaque.png", false, false, std::nullopt,
     [](const fs::path& p) { writeDrawn(p, 3, opaquePixel); }, opaquePixel},
    {"many.png", false, false, std::nullopt, [](const fs::path& p) { writeDrawn(p, 3, manyPixel); },
     manyPixel},
    {"black-shapes.png", false, false, std::nullopt,
     [](const fs::path& p) { writeDrawn(p, 3, blackShapesPixel); }, blackShapesPixel},
    // Its top-left pixel is see-through: top-left names no colour.
    {"many-alpha.png", true, true, std::nullopt,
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

// The colour whose pixels join the see-through ones at index 0; none under `source`, or
// for top-left where that pixel is see-through.
std::optional<Rgb> leftOutColor(const SourceKind& kind, const std::string& transparent) {
    if (transparent == "first-entry") {
        return kind.keyColor.value_or(kBlack);
    }
    if (transparent == "top-left" && !(kind.alpha && kind.at(0, 0).seeThrough)) {
        return kind.at(0, 0).own;
    }
    if (transparent[0] == '#') {
        return kOrange;
    }
    return std::nullopt;
}

void DryRunDecision::expectAsPrinted(const SourceKind& kind, const Printed& printed) const {
    const auto& [transparent, quality, reduce] = GetParam();
    const std::optional<Rgb> meant = leftOutColor(kind, transparent);
    // Which pixels are left out, and the colours of the others, which the palette holds.
    const auto leftOut = [&](const Drawn& p) {
        return (p.seeThrough && (kind.alpha || !meant)) || (meant && p.own == *meant);
    };
    std::set<Rgb> shownColors, allColors;
    bool seeThrough = false;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = kind.at(x, y);
            allColors.insert(p.own);
            seeThrough = seeThrough || (kind.alpha && p.seeThrough);
            if (!leftOut(p)) {
                shownColors.insert(p.own);
            }
        }
    }
    const bool keepsColors = reduce == "auto";
    const bool nearest =
        meant && !kind.alpha && (quality == "classic" || (keepsColors && allColors.size() <= 256));
    const bool exact =
        keepsColors && (nearest ? allColors.size() <= 256 : shownColors.size() <= 255);
    EXPECT_EQ(printed.colors, exact ? "exact" : "reduced");

    const DecodedPng out = pelmora::test::decodeWithLibpng(pelmora::test::readFileBytes(
        project / "Picture" / (fs::path(kind.file).stem().string() + ".png")));
    ASSERT_FALSE(out.palette.empty());
    const Rgb zero = out.palette[0];
    if (!meant) {
        EXPECT_EQ(printed.transparent, kind.ownTransparency ? colorName(zero) : "none");
    } else if (!nearest) {
        EXPECT_EQ(zero, *meant);
        EXPECT_EQ(printed.transparent, (seeThrough ? "see-through+" : "") + colorName(zero));
    } else {
        EXPECT_EQ(printed.transparent, colorName(zero));
        if (exact && (allColors.count(*meant) != 0 || transparent == "first-entry")) {
            EXPECT_EQ(zero, *meant);
        }
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn p = kind.at(x, y);
            const std::uint8_t index = out.pixels[std::size_t(y * kSide + x)];
            const Rgb shown = out.palette[index];
            // Index 0: what is left out, or under the nearest entry's rule every pixel of
            // entry 0's colour (after the reduction, where it reduced).
            const bool atZero = nearest ? (exact ? p.own : shown) == zero : leftOut(p);
            ASSERT_EQ(index == 0, atZero) << "pixel " << x << "," << y;
            if (exact && index != 0) {
                ASSERT_EQ(shown, p.own) << "pixel " << x << "," << y;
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
