#pragma once

#include "catalogue/ImgTypes.h"
#include "colour/Ditherers.h"
#include "import/TransparentChoice.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

enum class TImportFileType { png = 0, xyz = 1 };

// How a working bitmap gets its transparent colour.
enum class TTransparencyMode {
    choose = 0,            // the user picks it in the chooser
    firstPaletteEntry = 1, // the PNG key colour, else palette entry 0
};

// The choices of the import options, read once per run.
struct ImportSettings {
    TDitherKind ditherKind = dkFloydSteinberg;
    TTransparencyMode transparencyMode = TTransparencyMode::firstPaletteEntry;
    TImportFileType fileType = TImportFileType::png;
    int pngLevel = 9; // 0..9
    int xyzLevel = 3; // 0..3
    std::string projectFolder;
    // The colour mode 1 makes transparent; the window keeps the default.
    TransparentChoice transparent;
};

// A loaded file: its source bitmap and the colours that may become transparent.
struct SourceImage {
    std::unique_ptr<Bitmap> bitmap;
    std::optional<Color> keyColor;        // a PNG source's key colour
    std::optional<Color> paletteColor;    // see MarkPaletteTransparency
    std::optional<unsigned> paletteIndex; // its index in the bitmap's palette
    Color topLeftColor = kBlack;
};

// Lets the user pick the transparent colour of a working bitmap (transparency mode 0).
// It changes the bitmap's transparent colour and sets its flag only when confirmed, and
// says whether the user confirmed.
using TransparentChooser = std::function<bool(Bitmap& working)>;

// Loads a file and converts it into a fresh source bitmap; the picture is gone on return.
SourceImage LoadSourceImage(const std::string& path);

// Reduces a source to the working bitmap and gives it its first transparent colour: the
// choice's colour, else palette entry 0. A given colour is flagged as transparent. The
// source is consumed.
std::unique_ptr<Bitmap> ReduceSourceImage(SourceImage source, TDitherKind ditherKind,
                                          const TransparentChoice& choice = {});

// ReduceSourceImage, then the chooser in mode 0, then the transparent colour moved to
// palette entry 0; for `fromSource`, index 0 then holds exactly the source's marked pixels.
std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser = {});

// The output file of a source in a category: an existing category folder or file whose
// name differs only in letter case is used instead of making a second one.
std::string OutputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings);

// Creates the category's folder in the project when it is missing; an existing folder whose
// name differs only in letter case counts as present.
void CreateCategoryFolder(TImgType category, const ImportSettings& settings);

// The bytes of the output file in the chosen file type; nothing when no writer handles it.
std::optional<std::vector<std::uint8_t>> EncodeWorkingBitmap(const Bitmap& working,
                                                             const ImportSettings& settings);

// MakeWorkingBitmap without a chooser, then EncodeWorkingBitmap: what a source becomes when
// nobody is asked.
std::optional<std::vector<std::uint8_t>> ConvertSourceImage(SourceImage source,
                                                            const ImportSettings& settings);

// Creates or replaces `outputFile` with `bytes` as a whole, creating its folder when missing.
void WriteOutputFile(const std::string& outputFile, std::span<const std::uint8_t> bytes);

// Encodes the working bitmap and writes it to `outputFile`; false, writing nothing, when
// no writer handles the file type.
bool WriteWorkingBitmap(const Bitmap& working, const std::string& outputFile,
                        const ImportSettings& settings);

// The whole way of one file into the project; returns the file written.
std::string ImportFile(const std::string& sourcePath, TImgType category,
                       const ImportSettings& settings, const TransparentChooser& chooser = {});

} // namespace pelmora
