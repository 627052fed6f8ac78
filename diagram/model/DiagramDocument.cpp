#include "diagram/model/DiagramDocument.h"

#include "diagram/model/StringIds.h"

namespace dorvik {

bool CMirelPCDoc::LoadModelFiles(const ModelSource& source, platform::MessageSink& messages)
{
    ModelTables read;
    const ModelFileStatus st = LoadModelTables(source.dir, source.languageLibrary, read);
    if (!st) {
        platform::Message m;
        m.textId = StrFileMissing;
        m.appendedText = st.error;
        messages.show(m);
        return false;
    }
    const int index = m_nModelIndex < static_cast<int>(read.models.size()) ? m_nModelIndex : 0;
    m_tables = std::move(read);
    SetModel(index);
    return true;
}

void CMirelPCDoc::SetModelTables(ModelTables tables)
{
    m_tables = std::move(tables);
    m_pModel.reset();
    m_pNamePool.reset();
    SetModel(0);
}

bool CMirelPCDoc::SetModel(int index)
{
    if (index < 0 || index >= ModelCount()) return false;
    m_nModelIndex = index;
    m_nModelCode = GetModelCode(index);
    m_pModel = m_tables.models[static_cast<std::size_t>(index)].Clone();
    m_pModel->m_nIndex = index;
    m_pNamePool = std::make_unique<CNamePool>(*m_pModel);
    return true;
}

bool CMirelPCDoc::ChangeModel(int index)
{
    if (index < 0 || index >= ModelCount()) return false;
    if (!m_pModel || !m_pNamePool) return SetModel(index);
    std::unique_ptr<CModelInfo> old = std::move(m_pModel);
    m_nModelIndex = index;
    m_nModelCode = GetModelCode(index);
    m_pModel = m_tables.models[static_cast<std::size_t>(index)].Clone();
    m_pModel->m_nIndex = index;
    m_pNamePool = std::make_unique<CNamePool>(CNamePool::CarryOver(*m_pNamePool, *old, *m_pModel));
    return true;
}

void CMirelPCDoc::ResetNamePool()
{
    if (m_pNamePool) m_pNamePool->Reset();
}

} // namespace dorvik
