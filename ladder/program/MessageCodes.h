#pragma once
// The private messages with which Selvan's windows drive each other.
//
// Four sets, told apart by a tag (the message's lParam in the window system they came
// from): EditorCode to the editor's command hub, ClientRequest from the hub to the MDI
// client, PreviewCode to the print preview and ProgressCode to the transfer gauge.
// A sent message is a direct call that returns after the receiver has handled it; a
// posted one (only ClientRequest) is queued and runs after the sender has returned.
#include <optional>

namespace selvan {

constexpr int EditorCodeTag = 3333;
constexpr int ClientRequestTag = 556;
constexpr int PreviewCodeTag = 7777;
constexpr int ProgressCodeTag = 6000;

// The code `code` of a set whose codes run First..Last; nullopt outside.
template <typename Code, int First, int Last>
constexpr std::optional<Code> codeInRange(int code)
{
    if (code < First || code > Last) return std::nullopt;
    return static_cast<Code>(code);
}

// Codes to the editor's command hub, 0..67. Codes 0, 7, 26 and 30 carry no command.
enum class EditorCode : int {
    ecUnused0 = 0,
    ecRefresh = 1,
    ecTick = 2,
    ecRebuildJunctions = 3,
    ecProgramLoaded = 4,
    ecSecondTick = 5,
    ecMinuteTick = 6,
    ecUnused7 = 7,
    ecKeyDown = 8,
    ecKeyUp = 9,
    ecRepaintAll = 10,
    ecNewProgram = 11,
    ecRepaint = 12,
    ecReqWrite = 13,
    ecReqRead = 14,
    ecReqRun = 15,
    ecReqClockWrite = 16,
    ecReqPanelTransfer = 17,
    ecReqClock = 18,
    ecReqStop = 19,
    ecReqClear = 20,
    ecClearPassword = 21,
    ecReqRun2 = 22,
    ecReqStop2 = 23,
    ecPresetCounters = 24,
    ecResetPanel = 25,
    ecUnused26 = 26,
    ecPanelView = 27,
    ecLadderView = 28,
    ecTextScreensChanged = 29,
    ecUnused30 = 30,
    ecTool1 = 31, ecTool2, ecTool3, ecTool4, ecTool5, ecTool6, ecTool7, ecTool8, ecTool9,
    ecTool10, ecTool11, ecTool12, ecTool13, ecTool14, ecTool15, ecTool16, ecTool17,
    ecTool18 = 48,
    ecRepaintQuick = 49,
    ecCloseEditor = 50,
    ecOpenFind = 51,
    ecOpenReplace = 52,
    ecFindNext = 53,
    ecReplace = 54,
    ecCloseFind = 55,
    ecSimInOpen = 56,
    ecSimInClose = 57,
    ecSimAnaInOpen = 58,
    ecSimAnaInClose = 59,
    ecScrollHome = 60,
    ecReqShowId = 61,
    ecPanelUpdate = 62,
    ecPanelLanguage = 63,
    ecSimHighInOpen = 64,
    ecSimHighInClose = 65,
    ecSimExtAnaInOpen = 66,
    ecSimExtAnaInClose = 67,
};
constexpr int EditorCodeCount = 68;

constexpr std::optional<EditorCode> editorCodeFromInt(int code)
{
    return codeInRange<EditorCode, 0, EditorCodeCount - 1>(code);
}

// Device requests that the editor's hub posts to the MDI client, 1..11.
enum class ClientRequest : int {
    crReadProgram = 1,
    crWriteProgram = 2,
    crRun = 3,
    crPanelTransfer = 4,
    crWriteClock = 5,
    crStop = 6,
    crClearProgram = 7,
    crReadClock = 8,
    crRun2 = 9,
    crStop2 = 10,
    crShowStationId = 11,
};
constexpr int ClientRequestFirst = 1;
constexpr int ClientRequestLast = 11;

constexpr std::optional<ClientRequest> clientRequestFromInt(int code)
{
    return codeInRange<ClientRequest, ClientRequestFirst, ClientRequestLast>(code);
}

// Codes to the print preview, 1..5.
enum class PreviewCode : int {
    pvRebuild = 1,
    pvClose = 2,
    pvPrevPage = 3,
    pvNextPage = 4,
    pvRebuildTexts = 5,
};
constexpr int PreviewCodeFirst = 1;
constexpr int PreviewCodeLast = 5;

constexpr std::optional<PreviewCode> previewCodeFromInt(int code)
{
    return codeInRange<PreviewCode, PreviewCodeFirst, PreviewCodeLast>(code);
}

// The one progress message: step the transfer gauge by one (wParam 1).
enum class ProgressCode : int { pcStep = 1 };

// A window that receives EditorCode messages: normally the editor's command hub;
// while the print preview is the active child, the preview, which ignores them.
// Returns 0 for every message.
class EditorCodeReceiver {
public:
    virtual ~EditorCodeReceiver() = default;
    virtual int EditorCommand(int code, int tag) = 0;
};

// Where senders address their EditorCode messages: the child window activated last
// (EditorHwnd). Sending is a direct call; with no editor yet it does nothing.
struct EditorChannel {
    EditorCodeReceiver* EditorHwnd = nullptr;

    int Send(EditorCode code) const
    {
        return EditorHwnd ? EditorHwnd->EditorCommand(static_cast<int>(code), EditorCodeTag) : 0;
    }
};

// What the hub posts its device requests to. Posting never runs the request: it runs
// later, from the message loop, after the hub has returned.
class ClientRequestPoster {
public:
    virtual ~ClientRequestPoster() = default;
    virtual void Post(ClientRequest request) = 0;
};

// The MDI client's handler of posted device requests.
class ClientRequestHandler {
public:
    virtual ~ClientRequestHandler() = default;
    virtual void EvEditorRequest(ClientRequest request) = 0;
};

} // namespace selvan
