#pragma once
// The seam of the diagram file (".vfx"). Reading and writing a diagram needs the block,
// pin, wire and comment classes; until they exist the program has no diagram file form,
// and the commands that read or write one stay disabled. The file form plugs in here:
// the application asks its DiagramFileFormat to read a named file into a new document
// (after which the document's model files are reloaded for the model the file names)
// and to write a document to a file.
#include "diagram/model/DiagramDocument.h"
#include "platform/FileAccess.h"

#include <filesystem>

namespace dorvik {

class DiagramFileFormat {
public:
    virtual ~DiagramFileFormat() = default;
    // Reads a diagram into a new document; a failure leaves the document unused.
    virtual platform::FileStatus Read(const std::filesystem::path& file, CMirelPCDoc& doc) = 0;
    // Writes the whole diagram; a failure leaves the file as it was.
    virtual platform::FileStatus Write(const std::filesystem::path& file, const CMirelPCDoc& doc) = 0;
};

} // namespace dorvik
