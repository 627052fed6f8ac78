/*
 * Holds a diagram together with its model, name pool and undo history, and moves it to and from
 * files. Loading builds everything in local objects and takes it over once the last check has
 * passed, so a failure leaves the document untouched. Whenever the current model is replaced, the
 * name pool is rebuilt for it, and after an undo or redo its marks are set anew from the blocks.
 * Edits go through PushUndo, which settles the diagram before recording it. Saving compares the
 * written bytes with a fresh reading of them.
 */
#include "diagram/model/DiagramDocument.h"

#include "diagram/model/ModelFit.h"
#include "diagram/model/StringIds.h"

namespace dorvik {

bool CMirelPCDoc::LoadModelFiles(const ModelSource& source, platform::MessageSink& messages)
{
    // Read into a local first, so that a failure leaves the present tables in place.
    ModelTables read;
    const ModelFileStatus st = LoadModelTables(source.dir, source.languageLibrary, read);
    if (!st) {
        platform::Message m;
        m.textId = StrFileMissing;
        m.appendedText = st.error;
        messages.show(m);
        return false;
    }
    // The current index is kept if the new tables still reach it: index 5 with four models falls
    // back to 0.
    const int index = m_nModelIndex < static_cast<int>(read.models.size()) ? m_nModelIndex : 0;
    m_tables = std::move(read);
    SetModel(index);
    return true;
}

void CMirelPCDoc::SetModelTables(ModelTables tables)
{
    m_tables = std::move(tables);
    // Model and pool belong to the old tables. Dropping them first means that an empty table, for
    // which SetModel returns false, leaves no model instead of an outdated one.
    m_pModel.reset();
    m_diagram.m_pNamePool.reset();
    SetModel(0);
}

bool CMirelPCDoc::SetModel(int index)
{
    if (index < 0 || index >= ModelCount()) return false;
    m_nModelIndex = index;
    m_nModelCode = GetModelCode(index);
    // A copy is kept, so changes to the current model do not touch the table entry. The names used
    // by blocks already in the diagram are not marked here; RebuildNamePoolUsage does that.
    m_pModel = m_tables.models[static_cast<std::size_t>(index)].Clone();
    m_pModel->m_nIndex = index;
    m_diagram.m_pNamePool = std::make_unique<CNamePool>(*m_pModel);
    return true;
}

bool CMirelPCDoc::ChangeModel(int index)
{
    if (index < 0 || index >= ModelCount()) return false;
    // Without a present model and pool there are no marks to carry over, so this becomes a plain
    // SetModel.
    if (!m_pModel || !m_diagram.m_pNamePool) return SetModel(index);
    // The old model is held until the end of the function because CarryOver reads it alongside the
    // new one. The old pool is likewise replaced only after the new one has been made from it.
    std::unique_ptr<CModelInfo> old = std::move(m_pModel);
    m_nModelIndex = index;
    m_nModelCode = GetModelCode(index);
    m_pModel = m_tables.models[static_cast<std::size_t>(index)].Clone();
    m_pModel->m_nIndex = index;
    m_diagram.m_pNamePool =
        std::make_unique<CNamePool>(CNamePool::CarryOver(*m_diagram.m_pNamePool, *old, *m_pModel));
    // Snapshots do not record the model, so the history starts again and no undo reaches back
    // across the change.
    ResetUndoHistory();
    return true;
}

void CMirelPCDoc::ResetNamePool()
{
    if (m_diagram.m_pNamePool) m_diagram.m_pNamePool->Reset();
}

void CMirelPCDoc::RebuildNamePoolUsage()
{
    if (!m_diagram.m_pNamePool) return;
    m_diagram.m_pNamePool->Reset();
    m_diagram.MarkNamesInUse(*m_diagram.m_pNamePool);
}

platform::FileStatus CMirelPCDoc::ReadFile(const std::filesystem::path& file, const ModelSource& source)
{
    // The reader takes a buffer of the size it is given: ask for the file's size (and
    // one byte more, which tells a file that grew meanwhile).
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size >= MaxDiagramFileBytes) return platform::FileStatus::failure("the file is larger than any diagram can be");
    std::vector<std::uint8_t> bytes;
    // A file of 100 bytes gets a limit of 101: reading 100 passes, and reading 101 shows that it
    // grew. If the size could not be asked for, the general maximum serves as the limit.
    const std::size_t limit = ec ? MaxDiagramFileBytes : static_cast<std::size_t>(size) + 1;
    if (platform::FileStatus st = platform::ReadFileBytes(file, limit, bytes); !st) return st;
    if (bytes.size() >= limit) return platform::FileStatus::failure("the file changed while it was read");
    ModelTables tables;
    if (const ModelFileStatus st = LoadModelTables(source.dir, source.languageLibrary, tables); !st)
        return platform::FileStatus::failure("the model files cannot be read: " + st.error);
    // The content is parsed against the tables just read, not the document's own, since the file's
    // model index refers to these.
    VfxContent content;
    if (const VfxStatus st = ReadVfx(bytes, tables.models, content); !st) return platform::FileStatus::failure(st.error);

    // The file is sound: everything is taken over at once.
    const auto index = static_cast<std::size_t>(content.modelIndex);
    m_tables = std::move(tables);
    m_pModel = m_tables.models[index].Clone();
    m_pModel->m_nIndex = content.modelIndex;
    m_nModelIndex = content.modelIndex;
    m_nModelCode = GetModelCode(content.modelIndex);
    m_strHeader = std::move(content.header);
    m_diagram = std::move(content.diagram);
    // Has to follow the move of the diagram, which replaces the pool member as well. The marking
    // and the check of blocks against the model then work on the file's blocks.
    m_diagram.m_pNamePool = std::make_unique<CNamePool>(*m_pModel);
    m_diagram.MarkNamesInUse(*m_diagram.m_pNamePool);
    m_blocksOutsideModel = BlocksOutsideModel(m_diagram, *m_pModel);
    m_strPathName = file.string();
    m_strTitle = file.filename().string();
    m_bUntitled = 0;
    m_bModified = false;
    m_diagram.CoverRoutes();
    m_diagram.Settle();
    // Comes after Settle, so the first snapshot is the settled diagram and undoing back to it
    // restores valid routes and pages.
    ResetUndoHistory();
    return {};
}

platform::FileStatus CMirelPCDoc::WriteFile(const std::filesystem::path& file)
{
    // The document's path, title and modified flag change only after the save has succeeded.
    if (platform::FileStatus st = SaveDiagramFile(file, *this); !st) return st;
    OnSaved(file);
    return {};
}

void CMirelPCDoc::OnSaved(const std::filesystem::path& file)
{
    m_strHeader = VfxHeader;
    m_strPathName = file.string();
    m_strTitle = file.filename().string();
    m_bUntitled = 0;
    m_bModified = false;
}

void CMirelPCDoc::DiagramChanged()
{
    ++m_nChanges;
    if (m_onDiagramChanged) m_onDiagramChanged();
}

void CMirelPCDoc::ResetUndoHistory()
{
    m_undo.Reset(m_diagram);
    DiagramChanged();
}

void CMirelPCDoc::PushUndo()
{
    // Settling comes first so that the snapshot holds finished routes and pages; an undo restores
    // them as recorded and does not settle again.
    m_diagram.Settle();
    m_undo.Push(m_diagram);
    DiagramChanged();
}

bool CMirelPCDoc::OnEditUndo()
{
    if (!m_undo.Undo(m_diagram)) return false;
    // The restored blocks may use other names and numbers than those just replaced, and the
    // snapshot carries no pool, so the marks and the high-speed count are made anew.
    RebuildNamePoolUsage();
    m_bModified = true;
    DiagramChanged();
    return true;
}

bool CMirelPCDoc::OnEditRedo()
{
    if (!m_undo.Redo(m_diagram)) return false;
    RebuildNamePoolUsage();
    m_bModified = true;
    DiagramChanged();
    return true;
}

platform::FileStatus SaveDiagramFile(const std::filesystem::path& file, const CMirelPCDoc& doc)
{
    const std::vector<std::uint8_t> bytes = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    // A document that was never given its model tables (only tests make one) is read
    // back against a table that holds its model index.
    std::vector<CModelInfo> models = doc.Tables().models;
    if (doc.m_nModelIndex >= 0 && static_cast<std::size_t>(doc.m_nModelIndex) >= models.size())
        models.resize(static_cast<std::size_t>(doc.m_nModelIndex) + 1);
    // The check returns an empty string for success and otherwise the reason for refusing the
    // file.
    const auto readBack = [&](const std::filesystem::path& written) -> std::string {
        std::vector<std::uint8_t> stored;
        // One byte more than was written is allowed, so that a file which came out too long shows
        // up in the comparison instead of being cut to a match.
        if (platform::FileStatus st = platform::ReadFileBytes(written, bytes.size() + 1, stored); !st)
            return "the written file cannot be read back (" + st.reason + ")"; // st.error names the hidden file
        if (stored != bytes) return "the written file does not hold what was written";
        VfxContent scratch;
        if (const VfxStatus st = ReadVfx(stored, models, scratch); !st)
            return "the written file cannot be opened again: " + st.error;
        // Equal bytes alone do not show that the reader understands them. Writing the scratch
        // diagram again catches a value that is stored but lost or altered on reading.
        if (WriteVfx(scratch.diagram, scratch.modelIndex) != bytes)
            return "the written file opens as a different diagram";
        return {};
    };
    return platform::ReplaceFile(file, bytes, readBack);
}

} // namespace dorvik
