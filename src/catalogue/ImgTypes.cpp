/*
 * Answers which categories fit a size and which of them wins, by scanning kImgTypeTable. Sorting
 * tries GetImportantImgType on the result of GetImgTypes first, then GetOtherImgType on the
 * allowed part if that choice is not allowed.
 */
#include "catalogue/ImgTypes.h"

namespace pelmora {

namespace {

// The category among `types` whose `rank` comes first (1, 2, ...); Uncategorized where none
// has one.
TImgType firstRanked(TImgTypes types, int ImgTypeRow::*rank) {
    TImgType first = itUncategorized;
    int best = 0;
    for (const ImgTypeRow& row : kImgTypeTable) {
        const int r = row.*rank;
        // Rank 0 means the category does not compete. For 320 x 240 by namedRank, Backdrop (1)
        // beats GameOver (2) when both are in types.
        if (r > 0 && types.contains(row.type) && (best == 0 || r < best)) {
            first = row.type;
            best = r;
        }
    }
    return first;
}

} // namespace

std::vector<TImgType> inTableOrder(TImgTypes types) {
    std::vector<TImgType> ordered;
    for (const ImgTypeRow& row : kImgTypeTable) {
        if (types.contains(row.type)) {
            ordered.push_back(row.type);
        }
    }
    return ordered;
}

TImgTypes GetImgTypes(std::int32_t width, std::int32_t height) {
    if (width > kMaxImgTypeSide || height > kMaxImgTypeSide) {
        return {};
    }
    return imgTypesWhere([&](const ImgTypeRow& row) { return row.size.takes(width, height); });
}

TImgType GetImportantImgType(TImgTypes types) {
    if (types.empty()) {
        return itNone;
    }
    return firstRanked(types, &ImgTypeRow::exactRank);
}

TImgType GetOtherImgType(TImgTypes types) {
    return firstRanked(types, &ImgTypeRow::namedRank);
}

} // namespace pelmora
