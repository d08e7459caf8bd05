#pragma once

#include "catalogue/ImgTypes.h"
#include "cli/CliOptions.h"
#include "import/ImportFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pelmora {

// What became of one file of a batch.
struct BatchResult {
    enum Kind { Pending, Imported, Planned, Uncategorized, Rejected, Failed };
    Kind kind = Pending;
    int width = 0;
    int height = 0;
    TImgType category = itNone;
    std::string output;
    std::string message;
    Color transparent = kBlack;
    std::string shadowedBy;          // an older file the game shows instead of the output
    std::vector<std::uint8_t> bytes; // the output file, until it is written
};

struct BatchCounts {
    int imported = 0;
    int uncategorized = 0;
    int rejected = 0;
    int failed = 0;
    double seconds = 0;
};

// Converts the files of a batch on several threads; writes and reports each file in list
// order on the calling thread, so a later source wins where two share an output name.
class BatchImport {
public:
    BatchImport(const CliOptions& options, std::vector<std::string> files, std::FILE* out,
                std::FILE* err);

    // Runs the batch; the counts say how it went.
    BatchCounts run();

private:
    void convert(std::size_t i);
    void convertOrThrow(std::size_t i);
    void write(BatchResult& result, const std::string& path) const;
    void report(const BatchResult& result, const std::string& path) const;

    const CliOptions& options_;
    ImportSettings settings_;
    std::vector<std::string> files_;
    std::vector<BatchResult> results_;
    std::FILE* out_;
    std::FILE* err_;
};

// The exit status of a finished batch: 0 when every file went in, else 1.
int exitStatusOf(const BatchCounts& counts);

} // namespace pelmora
