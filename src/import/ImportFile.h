#pragma once

#include "catalogue/ImgTypes.h"
#include "platform/Bitmap.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

enum class TImportFileType { png = 0, xyz = 1 };

// The choices of the import options, read once per run.
struct ImportSettings {
    int ditherKind = 1;       // index of the dithering list, 0..6
    int transparencyMode = 1; // 0: the user chooses, 1: key colour or first palette entry
    TImportFileType fileType = TImportFileType::png;
    int pngLevel = 9; // 0..9
    int xyzLevel = 3; // 0..3
    std::string projectFolder;
};

// A loaded file: its source bitmap and the key colour a PNG source declares.
struct SourceImage {
    std::unique_ptr<Bitmap> bitmap;
    std::optional<Color> keyColor;
};

// Lets the user pick the transparent colour of a working bitmap (transparency mode 0).
// It changes the bitmap's transparent colour and sets its flag only when confirmed.
using TransparentChooser = std::function<void(Bitmap& working)>;

// Loads a file and converts it into a fresh source bitmap; the picture is gone on return.
SourceImage LoadSourceImage(const std::string& path);

// Reduces a source to the working bitmap, gives it its transparent colour (the key colour,
// else palette entry 0; then the chooser in mode 0) and moves that colour to entry 0.
// The source is consumed.
std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser = {});

// The output file of a source in a category: an existing category folder or file whose
// name differs only in letter case is used instead of making a second one.
std::string OutputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings);

// Writes the working bitmap to `outputFile`, creating its category folder when missing.
void WriteWorkingBitmap(const Bitmap& working, const std::string& outputFile,
                        const ImportSettings& settings);

// The whole way of one file into the project; returns the file written.
std::string ImportFile(const std::string& sourcePath, TImgType category,
                       const ImportSettings& settings, const TransparentChooser& chooser = {});

} // namespace pelmora
