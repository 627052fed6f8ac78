#pragma once
// The document of one diagram window: the device model tables and the current model,
// the diagram itself (with its name pool and settings), the file it belongs to, and the
// undo history of its edits.
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelFiles.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/UndoHistory.h"
#include "diagram/model/VfxFile.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace dorvik {

// Where the document finds its model files and which description file it reads.
struct ModelSource {
    std::filesystem::path dir;
    std::string languageLibrary;
};

// Files of this size or more are refused unread: no diagram comes near it.
inline constexpr std::size_t MaxDiagramFileBytes = std::size_t{64} << 20;

class CMirelPCDoc {
public:
    CMirelPCDoc() = default;
    virtual ~CMirelPCDoc() = default;

    // Rereads both model files and rebuilds the current model and the name pool from
    // m_nModelIndex. A missing or damaged file shows message 62104 with the reason and
    // leaves every model member as it was. True when the tables were read.
    bool LoadModelFiles(const ModelSource& source, platform::MessageSink& messages);
    // Takes read tables (the model dialog's or a test's) and makes model 0 current.
    void SetModelTables(ModelTables tables);

    // Makes model `index` current: model code, a copy of the table entry and a fresh
    // name pool. False (nothing changed) for an index outside the table.
    bool SetModel(int index);
    // Makes model `index` current and carries the name pool's marks over to it.
    bool ChangeModel(int index);
    // Every name and number free again.
    void ResetNamePool();
    // Every name and number free, then marked again for the blocks of the diagram, and
    // the high-speed counters recounted (after undo, redo and panel editing).
    void RebuildNamePoolUsage();

    // Reads a diagram file. The file is read and checked whole against the model files
    // of `source` before anything changes; a damaged file is refused with the reason and
    // leaves the document, its diagram and its models as they were. On success the
    // diagram, its model, the station number and a fresh name pool are the file's, the
    // document is titled and unmodified, and the undo history holds the read diagram.
    platform::FileStatus ReadFile(const std::filesystem::path& file, const ModelSource& source);
    // Writes the diagram in the current version through a temporary file renamed over
    // the target, once that file has been read back to the same diagram
    // (SaveDiagramFile). On success the document takes the path and is unmodified; a
    // failure says why and leaves the file and the modified flag as they were.
    platform::FileStatus WriteFile(const std::filesystem::path& file);
    // What a successful save changes: the path and title, titled and unmodified.
    void OnSaved(const std::filesystem::path& file);

    // The undo history (snapshot 0 the new or read diagram until more than
    // MaxUndoSteps edits drop the oldest snapshots).
    void PushUndo();
    bool OnEditUndo();
    bool OnEditRedo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    void ResetUndoHistory() { m_undo.Reset(m_diagram); }
    const UndoHistory& History() const { return m_undo; }

    // Called after every change of the diagram the document records or replays: an
    // edit's undo step, an undo, a redo, a file read. What is kept beside the diagram
    // (the window's run-time table) is brought in step with it there.
    std::function<void()> onDiagramChanged;

    int ModelCount() const { return static_cast<int>(m_tables.models.size()); }
    const ModelTables& Tables() const { return m_tables; }
    const CModelInfo* Model() const { return m_pModel.get(); }
    CNamePool* NamePool() { return m_diagram.m_pNamePool.get(); }
    const CNamePool* NamePool() const { return m_diagram.m_pNamePool.get(); }

    std::string m_strHeader{VfxHeader}; // the header of the file read last
    int m_bUntitled = 1;       // no file yet: Save asks for a name
    int m_nModelIndex = 0;
    int m_nModelCode = 0;
    std::string m_strTitle;    // "Diagram1" for a new document, else the file name
    std::string m_strPathName; // empty until the diagram was read or saved
    bool m_bModified = false;
    Diagram m_diagram;
    // The labels of the blocks of the file read last that its model does not offer
    // (kept as stored; the window says so once after opening).
    std::vector<std::string> m_blocksOutsideModel;

private:
    ModelTables m_tables;
    std::unique_ptr<CModelInfo> m_pModel;
    UndoHistory m_undo;
};

// Writes a document's diagram to a file and reads the written file back before it
// replaces the target: the temporary file is read into a scratch diagram with the
// document's model tables and written again, and anything short of the same bytes is a
// failed save naming the reason. The target is left as it was on any failure.
platform::FileStatus SaveDiagramFile(const std::filesystem::path& file, const CMirelPCDoc& doc);

} // namespace dorvik
