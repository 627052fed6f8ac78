#pragma once
// The two shipped model files: the description file ("KDV.spe"; "KDV_Symplified.spe" and
// "KDV_Traditional.spe" for the Chinese texts) with the model count and eleven description lines
// per model, and the model table "KDV.typ" with one record of a name and 16 counts per
// model. Both are read whole and checked: a damaged file is refused with a reason and
// leaves what the caller holds unchanged.
#include "diagram/model/ModelInfo.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::string_view ModelTableFileName = "KDV.typ";
inline constexpr std::string_view ModelTextFileName = "KDV.spe";
inline constexpr std::string_view ModelTextFileNameSimplified = "KDV_Symplified.spe";
inline constexpr std::string_view ModelTextFileNameTraditional = "KDV_Traditional.spe";

inline constexpr int MaxModels = static_cast<int>(ModelCodeTable.size());
inline constexpr std::size_t MaxModelNameLength = 19;
// Operand labels carry one hexadecimal digit: at most 15 of each kind.
inline constexpr int MaxOperandCount = 15;
inline constexpr int DescriptionLinesPerModel = 11;
inline constexpr std::size_t DescriptionLineLength = 42;

struct ModelFileStatus {
    bool ok = true;
    std::string error; // file, line and what is wrong (empty when ok)
    explicit operator bool() const { return ok; }
    static ModelFileStatus failure(std::string why) { return {false, std::move(why)}; }
};

// The description file that belongs to a language library: "KDV.spe" for "Hurvel.dll",
// "KDV_Symplified.spe" for "Hurvel_Simplified.dll", "KDV_Traditional.spe" for
// "Hurvel_Traditional.dll", otherwise empty.
std::string GetModelTextFileName(std::string_view languageLibrary);

// The model descriptions of a description file's text, one string per model, the line
// feeds of its eleven lines kept; a text line of 42 or more characters is read as
// lines of 42 characters, and a line that starts at the end of the file reads as one
// blank. Refused: no "Total=" count, or a count outside 1 to 8.
ModelFileStatus ParseModelDescriptions(std::string_view text, std::vector<std::string>& descriptions);

// `count` records of a model table's text, entry i with index i. Refused: a record
// that does not follow the record pattern, a name longer than 19 characters, a count
// outside 0 to 15, or fewer records than `count`.
ModelFileStatus ParseModelTable(std::string_view text, int count, std::vector<CModelInfo>& models);

// The same on files (carriage returns in front of line feeds are dropped).
ModelFileStatus ReadModelDescriptions(const std::filesystem::path& file, std::vector<std::string>& descriptions);
ModelFileStatus ReadModelTable(const std::filesystem::path& file, int count, std::vector<CModelInfo>& models);

// Both files of a directory, for the language library in use: all or nothing.
struct ModelTables {
    std::vector<CModelInfo> models;
    std::vector<std::string> texts;
};
ModelFileStatus LoadModelTables(const std::filesystem::path& dir, std::string_view languageLibrary, ModelTables& out);

// True when both "KDV.spe" and "KDV.typ" of a directory can be opened for reading.
bool ModelFilesPresent(const std::filesystem::path& dir);

} // namespace dorvik
