#pragma once
// A document on a small model with the editing operations and a host that
// records what the editor asks of a window.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramDocument.h"
#include "platform/Messages.h"
#include "diagram/view/EditorController.h"

#include <string>
#include <vector>

namespace dorvik::test {

struct RecordingHost : EditorHost {
    std::vector<int> messages;
    std::vector<std::string> errors;
    std::vector<int> menus;
    std::vector<int> edited;
    int pointerTool = 0;
    int page = 0;
    int placementMode = 0;       // the mode the placement dialog chooses
    bool placementOk = true;
    std::string textToEnter;
    bool textOk = true;

    void SetPageText(int p) override { page = p; }
    void ShowMessage(int text) override { messages.push_back(text); }
    void ShowErrorText(std::string_view text) override { errors.emplace_back(text); }
    bool AskText(std::string& text) override
    {
        text = textToEnter;
        return textOk;
    }
    bool RunPlacementDialog(CItemBase& block, BlockRunWords& /*run*/) override
    {
        if (auto* t = dynamic_cast<CTimer*>(&block)) t->m_nMode = placementMode;
        if (auto* c = dynamic_cast<CCounter*>(&block)) c->m_nMode = placementMode;
        if (auto* g = dynamic_cast<CComparator*>(&block)) g->m_nMode = placementMode;
        return placementOk;
    }
    void EditBlockParameters(int index) override { edited.push_back(index); }
    void ShowContextMenu(int menu, const ContextMenuState&) override { menus.push_back(menu); }
    void SetCursorShape(int) override {}
    void SelectPointerTool() override { ++pointerTool; }
    void Repaint() override {}
    // The text measure of the window: eight units a character, sixteen a line, at the zoom.
    LogicalPoint MeasureText(const std::string& text, float zoom)
    {
        return {static_cast<int>(8.0f * zoom * static_cast<float>(text.size())), static_cast<int>(16.0f * zoom)};
    }
    // The same in diagram units, which holds the text at every zoom.
    LogicalPoint MeasureUnits(const std::string& text) { return {8 * static_cast<int>(text.size()), 16}; }
};

inline CModelInfo SmallModel()
{
    CModelInfo m;
    m.m_strName = "TEST";
    m.m_nInputs = 12;
    m.m_nAnalogInputs = 4;
    m.m_nOutputs = 8;
    m.m_nMarkers = 15;
    m.m_nTimers = 2;
    m.m_nCounters = 2;
    m.m_nRtc = 2;
    m.m_nComparators = 2;
    m.m_nHsInputs = 2;
    m.m_nXInputs = 4;
    m.m_nYOutputs = 4;
    m.m_nNMarkers = 4;
    m.m_nTextDisplays = 4;
    m.m_nPwm = 2;
    m.m_nShift = 1;
    m.m_nLinks = 2;
    return m;
}

struct EditorFixture {
    CMirelPCDoc doc;
    platform::RecordingMessageSink messages;
    RecordingHost host;
    DiagramRunState run;
    // The window's modes the editor reads.
    DiagramModes modes;
    // The edits measure their comments as a window at `vp` would.
    EditorController editor{doc, modes, messages,
                            [this](CTextLabel& c) {
                                MeasureComment(c, vp, [this](const std::string& text) {
                                    return MeasuredText{host.MeasureText(text, vp.zoom), host.MeasureUnits(text)};
                                });
                            },
                            host, run};
    // A window wider and higher than a page at zoom 1: the canvas is centred.
    ViewPort vp{1200, 800, 0, 0, 1.0f, 1};

    EditorFixture()
    {
        ModelTables tables;
        tables.models.push_back(SmallModel());
        doc.SetModelTables(std::move(tables));
        doc.SetModel(0);
        doc.ResetUndoHistory();
    }
    Diagram& d() { return doc.m_diagram; }
    // The client point of a diagram point.
    LogicalPoint At(int x, int y) const { return ToClient(vp, {x, y}); }
    // Arms a block tool and presses at a diagram point.
    void Place(int type, int x, int y)
    {
        editor.OnBlockTool(type);
        editor.MouseMove(vp, At(x, y), false);
        editor.LButtonDown(vp, At(x, y));
    }
    void Click(int x, int y)
    {
        editor.LButtonDown(vp, At(x, y));
        editor.LButtonUp(vp, At(x, y));
    }
    void Drag(LogicalPoint from, LogicalPoint to)
    {
        editor.LButtonDown(vp, At(from.x, from.y));
        editor.MouseMove(vp, At(to.x, to.y), true);
        editor.LButtonUp(vp, At(to.x, to.y));
    }
};

} // namespace dorvik::test
