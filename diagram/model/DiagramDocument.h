#pragma once
// The document of one diagram window: the device model tables, the current model with
// its operand name pool, the relay's station number, and the file the diagram belongs
// to. The diagram itself (blocks, wires, comments) belongs to the view.
#include "diagram/model/ModelFiles.h"
#include "diagram/model/NamePool.h"
#include "platform/Messages.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dorvik {

// Where the document finds its model files and which description file it reads.
struct ModelSource {
    std::filesystem::path dir;
    std::string languageLibrary;
};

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

    int ModelCount() const { return static_cast<int>(m_tables.models.size()); }
    const ModelTables& Tables() const { return m_tables; }
    const CModelInfo* Model() const { return m_pModel.get(); }
    CNamePool* NamePool() { return m_pNamePool.get(); }
    const CNamePool* NamePool() const { return m_pNamePool.get(); }

    int m_nModelIndex = 0;
    int m_nModelCode = 0;
    int m_nIdNumber = 1;       // the relay's station number that belongs to the diagram
    std::string m_strTitle;    // "Diagram1" for a new document, else the file name
    std::string m_strPathName; // empty until the diagram was read or saved
    bool m_bModified = false;

private:
    ModelTables m_tables;
    std::unique_ptr<CModelInfo> m_pModel;
    std::unique_ptr<CNamePool> m_pNamePool;
};

} // namespace dorvik
