// The diagram view repaints after every edit, at every drag move and at every simulation
// tick: how long a full repaint of one page takes at zoom 1, junctions and drawing, for
// a page filled with blocks of every kind and the wires between them; and how long the
// real view takes to repaint the largest diagram a model holds, zoomed in on a corner,
// at the default zoom and zoomed out to show every page.
#include "diagram/model/BlockFactory.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/PinLayout.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/view/DiagramPainter.h"
#include "diagram/view/EditorController.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/Junctions.h"
#include "diagram/view/tests/PaintSamples.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

using namespace dorvik;

// Eight columns of seven blocks, each block's output wired to an input of the next
// column, every third output feeding two inputs.
struct Page {
    CMirelPCDoc doc;
    ViewPort vp{1200, 800, 0, 0, 1.0f, 1};

    Page()
    {
        const int types[] = {24, 28, 30, 17, 16, 18, 20, 21, 22, 23, 25, 29, 31, 26};
        Diagram& d = doc.m_diagram;
        int n = 0;
        for (int col = 0; col < 8; ++col) {
            for (int row = 0; row < 7; ++row) {
                auto block = MakeBlock(types[n % 14]);
                block->SetLabel(editor::NextFreeLabel(d, "B"));
                block->SetComment("step " + std::to_string(n));
                block->m_x = 40 + col * 130;
                block->m_y = 40 + row * 90;
                MakeBlockPins(*block, 0, d.m_linkList);
                d.m_blockList.Append(std::move(block));
                ++n;
            }
        }
        const auto& pins = d.m_linkList.Pins();
        std::vector<int> outputs, inputs;
        for (std::size_t i = 0; i < pins.size(); ++i) (pins[i].IsOutput() ? outputs : inputs).push_back(static_cast<int>(i));
        std::size_t in = 0;
        for (std::size_t o = 0; o < outputs.size() && in < inputs.size(); ++o) {
            const int fan = o % 3 == 0 ? 2 : 1;
            for (int k = 0; k < fan && in < inputs.size(); ++k, ++in)
                if (pins[static_cast<std::size_t>(outputs[o])].m_strLabel != pins[static_cast<std::size_t>(inputs[in])].m_strLabel)
                    editor::AddLink(d, outputs[o], inputs[in]);
        }
        d.m_blockList.At(3)->m_bSelected = 1;
    }
};

void BM_RepaintDiagramPage(benchmark::State& state)
{
    Page page;
    BlockPictures pictures;
    QImage image(page.vp.clientWidth, page.vp.clientHeight, QImage::Format_RGB32);
    const auto measure = [](const std::string& text) { return LogicalPoint{8 * static_cast<int>(text.size()), 16}; };
    for (auto _ : state) {
        const Diagram& d = page.doc.m_diagram;
        const auto dots = JunctionDots(d.m_linkList, d.m_wireList, d.Canvas());
        QPainter p(&image);
        PaintDiagram(p, page.doc.m_diagram, page.vp, DiagramOverlay{}, dots, pictures,
                     QRect(0, 0, page.vp.clientWidth, page.vp.clientHeight), measure);
    }
    state.counters["blocks"] = static_cast<double>(page.doc.m_diagram.m_blockList.Count());
    state.counters["wires"] = static_cast<double>(page.doc.m_diagram.m_wireList.Count());
}
BENCHMARK(BM_RepaintDiagramPage)->Unit(benchmark::kMillisecond);

// The view as a window shows it, counting its paints.
class CountingView : public DiagramView {
public:
    using DiagramView::DiagramView;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        DiagramView::paintEvent(event);
    }
};

// One repaint of the whole 1200 x 800 view of the annotated full program (187 blocks,
// 280 wires) at zoom/100, scrolled to the top left corner (corner 0) or to the bottom
// right one (corner 1); the paint event as the window system sends it, measuring,
// junctions and drawing.
void BM_ViewRepaintFullDiagram(benchmark::State& state)
{
    const auto doc = painttest::AnnotatedFullDocument();
    platform::StringTable strings;
    const DiagramModes modes;
    CountingView view(*doc, modes, strings);
    view.resize(1200, 800);
    view.SetZoom(static_cast<float>(state.range(0)) / 100.0f);
    view.show();
    QCoreApplication::processEvents();
    if (state.range(1) != 0) {
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    }
    QCoreApplication::processEvents();
    const int before = view.paints;
    for (auto _ : state) view.viewport()->repaint();
    state.counters["paints"] = benchmark::Counter(static_cast<double>(view.paints - before), benchmark::Counter::kAvgIterations);
    state.counters["blocks"] = static_cast<double>(doc->m_diagram.m_blockList.Count());
    state.counters["wires"] = static_cast<double>(doc->m_diagram.m_wireList.Count());
}
BENCHMARK(BM_ViewRepaintFullDiagram)
    ->ArgNames({"zoom%", "corner"})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({80, 0})
    ->Args({24, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
