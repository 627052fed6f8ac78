#pragma once
// The seam between the application and the diagram file: the application asks its
// DiagramFileFormat to read a named file into a new document and to write a document
// to a file. VfxFileFormat is the program's own, the ".vfx" file; tests put in others.
#include "diagram/model/DiagramDocument.h"
#include "platform/FileAccess.h"

#include <filesystem>

namespace dorvik {

class DiagramFileFormat {
public:
    virtual ~DiagramFileFormat() = default;
    // Reads a diagram into a document; a failure leaves the document as it was.
    virtual platform::FileStatus Read(const std::filesystem::path& file, CMirelPCDoc& doc) = 0;
    // Writes the whole diagram; a failure leaves the file as it was.
    virtual platform::FileStatus Write(const std::filesystem::path& file, const CMirelPCDoc& doc) = 0;
};

class VfxFileFormat final : public DiagramFileFormat {
public:
    platform::FileStatus Read(const std::filesystem::path& file, CMirelPCDoc& doc) override
    {
        return doc.ReadFile(file, source);
    }
    platform::FileStatus Write(const std::filesystem::path& file, const CMirelPCDoc& doc) override
    {
        return SaveDiagramFile(file, doc);
    }
    // The model files a file is read with.
    ModelSource source;
};

} // namespace dorvik
