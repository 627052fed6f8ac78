// Dorvik's program read against a relay whose replies are garbled, refused, lost, split,
// late or replaced by any data (FaultyLine.h). A read that completes is installed as
// the open diagram, which then saves and reads back to the same bytes; a read that
// fails says so and leaves the open diagram as it was.
#include "DorvikRelayRig.h"

#include "diagram/link/ProgramUpload.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/VfxFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dorvik;
using namespace dorvikfuzz;

namespace {

void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

// The relay is loaded once, before the first input (so that its time counts against none).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)loadedRelay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const LoadedRelay& loaded = loadedRelay();
    DorvikRig rig({data, size});
    rig.settings.modelCode = transfertest::SampleModelCode;

    // The open diagram: the sample.
    CMirelPCDoc doc;
    OpenSample(doc);
    if (WriteVfx(doc.m_diagram, doc.m_nModelIndex) != loaded.diagramFile) fail("the sample opens as another diagram");

    NoProgress progress;
    const CModelInfo model = *doc.Model();
    std::optional<UploadedProgram> read = UploadProgram(rig.session, model, progress);
    if (!read) {
        if (WriteVfx(doc.m_diagram, doc.m_nModelIndex) != loaded.diagramFile) fail("a failed read changed the open diagram");
        if (rig.messages.shown.empty()) fail("a failed read said nothing");
        return 0;
    }
    InstallUploadedProgram(doc, doc.m_nModelIndex, std::move(*read), rig.messages);
    const std::vector<std::uint8_t> saved = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    VfxContent back;
    if (const VfxStatus st = ReadVfx(saved, loaded.tables.models, back); !st) fail("a read program saves to a file that is refused:", st.error);
    if (WriteVfx(back.diagram, back.modelIndex) != saved) fail("a read program's file reads back to other bytes");
    return 0;
}
