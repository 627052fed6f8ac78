// The ".vfx" reader on any bytes. A file the reader accepts is written again, and that
// is read back to the same bytes. Then the diagram is opened as a user opens it: drawn
// offscreen at two zooms, printed page by page, its text displays rendered, simulated
// for a few scans with changing inputs and clock, and one edit undone and redone (the
// undone diagram writes the same bytes as the one opened).
#include "diagram/app/ScreenRendering.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/ModelFiles.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/PrintPages.h"
#include "diagram/print/PrintPainter.h"
#include "diagram/print/PrintPlan.h"
#include "diagram/sim/DiagramSimulation.h"
#include "diagram/view/DiagramPainter.h"
#include "diagram/view/EditorController.h"
#include "diagram/view/Junctions.h"
#include "lcd/LcdGlyphPictures.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace dorvik;

namespace {

// Loaded once per process and reused by each input, so that no run pays for reading the tables,
// strings and glyph pictures again.
struct Shared {
    ModelTables tables;
    platform::StringTable strings;
    std::unique_ptr<lcd::LcdGlyphPictures> glyphs;
    BlockPictures pictures;
};

// The static is built on the first call. LLVMFuzzerInitialize makes that call after the
// QApplication exists, so the loading falls outside the first input.
Shared& shared()
{
    static Shared s = [] {
        Shared out;
        const std::filesystem::path dir = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik";
        if (!LoadModelTables(dir, "Hurvel.dll", out.tables)) std::abort();
        out.strings.loadFile(dir / "strings-en.txt");
        out.glyphs = std::make_unique<lcd::LcdGlyphPictures>();
        return out;
    }();
    return s;
}

// Aborting, rather than returning an error, is what makes libFuzzer count the run as a crash and
// keep the input that caused it.
void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

// The steps are ordered: routes and layout are settled first, then the comments are measured, and
// only then are the junction dots computed and everything painted. It runs once per zoom because
// the font, and with it the size of each comment, depends on the zoom.
void draw(Diagram& d, float zoom)
{
    d.CoverRoutes(); // as the document opens a file
    const ViewPort vp{320, 240, 0, 0, zoom, d.m_nPages};
    const QFont font = DiagramFont(zoom);
    const QFontMetrics metrics(font);
    const auto measure = [&](const std::string& text) {
        const QRect r = metrics.boundingRect(QString::fromStdString(text));
        return LogicalPoint{r.width(), r.height()};
    };
    d.Settle();
    // Each comment gets its size twice, in pixels as the font measures it and in diagram units
    // converted at this zoom. The painter later receives the same measure function, so both work
    // from the same text sizes.
    MeasureComments(d, vp, [&](const std::string& text) {
        const LogicalPoint pixels = measure(text);
        return MeasuredText{pixels, UnitsHolding(pixels, zoom)};
    });
    const std::vector<LogicalPoint> dots = JunctionDots(d.m_linkList, d.m_wireList, d.Canvas());
    QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    PaintDiagram(p, d, vp, DiagramOverlay{}, dots, shared().pictures, QRect(0, 0, vp.clientWidth, vp.clientHeight), measure);
}

void print(Diagram& d, const CModelInfo* model)
{
    // One plan serves both page sizes, so the page numbers in the loop mean the same page for
    // each. The source keeps a pointer to screens, which therefore has to live until the last page
    // is composed.
    const PrintPlan plan = MakePrintPlan(d, model);
    const RenderedTextDisplays screens(d, ScreenRunState{});
    PrintSource source{d, shared().strings, nullptr, nullptr, &screens, {}};
    source.junctions = JunctionsByPage(JunctionDots(d.m_linkList, d.m_wireList, d.Canvas()));
    // A printer's page at 300 dots per inch is composed; a small one is painted too.
    const PrintGeometry large = MakePrintGeometry(3300, 2300);
    const PrintGeometry small = MakePrintGeometry(280, 198);
    PrintPainter painter(*shared().glyphs);
    QImage image(small.right, small.bottom, QImage::Format_RGB32);
    for (int page = 1; page <= plan.pageCount(); ++page) {
        (void)ComposePrintPage(source, plan, large, page);
        const PrintPageDrawing drawing = ComposePrintPage(source, plan, small, page);
        // The painter is made inside the loop so that it is destroyed before the next page: Qt
        // allows only one active painter on an image at a time. All pages are painted over the
        // same image.
        QPainter p(&image);
        painter.paint(p, drawing);
    }
}

// Time moves only when simulate changes the fields, so an input gives the same run whatever the
// real time is.
class StepClock final : public PcClock {
public:
    ClockReading now{24, 3, 1, 5, 13, 45};
    ClockReading Now() const override { return now; }
};

// Timer requests are dropped because no event loop runs here; simulate calls the timer handlers
// itself.
class NoTimers final : public ViewTimers {
public:
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
};

// The clock and timers are declared before the simulation that uses them, so they are destroyed
// after it. OnSimulation is a switch: the first call starts, the last one stops. If the start is
// declined there is nothing to step.
void simulate(Diagram& d, std::uint8_t seed)
{
    StepClock clock;
    NoTimers timers;
    DiagramSimulation sim(d, clock, timers);
    sim.OnSimulation();
    if (!sim.IsSimulating()) return;
    for (int scan = 0; scan < 6; ++scan) {
        sim.m_io.I[static_cast<std::size_t>(1 + (seed + scan) % 12)] ^= 1;
        sim.m_io.X[static_cast<std::size_t>(1 + (seed * 3 + scan) % 12)] ^= 1;
        // Scan 0 writes -2 to slot 0, scan 1 writes -0.3 to slot 1, and scan 5 writes 6.5 to slot
        // 5, so negative and fractional values both occur.
        d.m_fAnalog[static_cast<std::size_t>(scan % 8)] = static_cast<float>(scan * 1.7 - 2);
        // The steps grow with the scan, so the clock jumps and wraps. From 13:45 the scans see
        // 13:45, 14:52, 16:06, 19:27, 23:55 and 4:30, while the weekday passes from 6 to 0.
        clock.now.minute = (clock.now.minute + 7 * scan) % 60;
        clock.now.hour = (clock.now.hour + scan) % 24;
        clock.now.weekday = (clock.now.weekday + 1) % 7;
        sim.OnScanTimer();
        sim.OnTimerBlocksTick();
        sim.OnGateTick();
        // Built after the three ticks, so the displays are rendered from this round's values and
        // clock.
        const ScreenRunState state{true, false, true, PanelClock{24, 3, 1, 5, clock.now.hour, clock.now.minute}, {}};
        for (int n = 1; n <= 15; ++n) (void)RenderTextDisplay(d, n, state);
    }
    sim.OnSimulation();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to be set before the QApplication is constructed, since Qt chooses its platform plugin
    // there. The application is static so that it outlives every input.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    (void)shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Shared& s = shared();
    VfxContent content;
    // A refused file is an ordinary result, not a failure; the checks below concern accepted files
    // only.
    if (!ReadVfx({data, size}, s.tables.models, content)) return 0;

    // The input's own bytes are not compared. What must be stable is the written form: writing,
    // reading and writing again has to give the same bytes.
    const std::vector<std::uint8_t> written = WriteVfx(content.diagram, content.modelIndex);
    VfxContent again;
    if (const VfxStatus st = ReadVfx(written, s.tables.models, again); !st) fail("a written file is refused:", st.error);
    if (WriteVfx(again.diagram, again.modelIndex) != written) fail("a file read back writes other bytes");

    // Opened as the document opens a file.
    CMirelPCDoc doc;
    // The order matters: the model is chosen from the tables, and the name pool is built from the
    // model. The names the diagram already holds are then marked in the new pool, and the undo
    // history is reset last, so it starts at the opened diagram.
    doc.SetModelTables(s.tables);
    if (!doc.SetModel(content.modelIndex)) fail("the model of an accepted file cannot be set");
    doc.m_diagram = std::move(content.diagram);
    doc.m_diagram.m_pNamePool = std::make_unique<CNamePool>(*doc.Model());
    doc.m_diagram.MarkNamesInUse(*doc.m_diagram.m_pNamePool);
    doc.ResetUndoHistory();

    // One edit (everything deleted), undone, redone and undone again: the diagram is
    // the one opened, to the byte.
    const std::vector<std::uint8_t> opened = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    editor::Selection selection;
    platform::RecordingMessageSink messages;
    editor::DiagramEditor edit(doc, selection, messages);
    edit.SelectAll();
    // When there is nothing to delete, the undo checks are skipped and the diagram goes on to be
    // drawn as opened.
    if (edit.CanDelete()) {
        edit.Delete();
        if (!doc.OnEditUndo()) fail("an edit cannot be undone");
        if (WriteVfx(doc.m_diagram, doc.m_nModelIndex) != opened) fail("the undone diagram differs from the one opened");
        if (!doc.OnEditRedo()) fail("an undone edit cannot be redone");
        // This second undo also puts the full diagram back, so the drawing, printing and
        // simulation below work on it and not on an emptied one.
        if (!doc.OnEditUndo()) fail("a redone edit cannot be undone");
        if (WriteVfx(doc.m_diagram, doc.m_nModelIndex) != opened) fail("the diagram undone twice differs from the one opened");
        doc.RebuildNamePoolUsage();
    }

    Diagram& d = doc.m_diagram;
    draw(d, 1.0f);
    draw(d, 2.44140625f);
    print(d, doc.Model());
    for (int n = 1; n <= 15; ++n) (void)RenderTextDisplay(d, n, ScreenRunState{});
    // The seed is the middle byte, for example data[50] of 100 bytes. An empty input has no byte
    // to index, hence the 0.
    simulate(d, size > 0 ? data[size / 2] : 0);
    return 0;
}
