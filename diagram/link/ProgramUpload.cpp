/*
 * Reads the program out of a connected relay and puts it into an open document, in two separate
 * stages. The first stage asks for blocks, items, analog channels, glyphs, system and expansion
 * settings in turn, and gathers them in a result of its own, so a failed read gives back nothing
 * and no document is touched. The second stage takes a complete result, empties the document's
 * lists, moves the new ones in and arranges them. Settings the relay did not answer for travel as
 * empty optionals and leave the document's values alone.
 */
#include "diagram/link/ProgramUpload.h"

#include "diagram/editor/AutoArrange.h"
#include "diagram/link/UploadRebuild.h"

namespace dorvik {

namespace Op = relaylink::ExchangeOp;

namespace {

// Slots 1 to 99 are asked for whatever the model is; it is also the progress range of the block
// step.
inline constexpr int MaxBlockSlots = 99;
// Where the blocks wait for the arrangement.
inline constexpr LogicalPoint ProvisionalPlace{10, 10};

// The number of items read comes from the model through the member pointer; high sets only the
// progress range and does not limit the reads.
struct ItemKind {
    char letter;
    int op;
    int caption;
    int high;
    int CModelInfo::*count;
};
// The rows are read in this order. The captions follow the letters one by one, so 'S' in the last
// row gets 62174 + 7 = 62181.
constexpr ItemKind ItemKinds[] = {
    {'Q', Op::ItemReadQ, StrReadingOutputs, 12, &CModelInfo::m_nOutputs},
    {'Y', Op::ItemReadY, StrReadingOutputs + 1, 12, &CModelInfo::m_nYOutputs},
    {'M', Op::ItemReadM, StrReadingOutputs + 2, 15, &CModelInfo::m_nMarkers},
    {'N', Op::ItemReadN, StrReadingOutputs + 3, 15, &CModelInfo::m_nNMarkers},
    {'H', Op::ItemReadH, StrReadingOutputs + 4, 15, &CModelInfo::m_nTextDisplays},
    {'L', Op::ItemReadL, StrReadingOutputs + 5, 12, &CModelInfo::m_nLinks},
    {'P', Op::ItemReadP, StrReadingOutputs + 6, 4, &CModelInfo::m_nPwm},
    {'S', Op::ItemReadS, StrReadingOutputs + 7, 1, &CModelInfo::m_nShift},
};

// Serves one read only: Run moves the diagram out of rebuild_ at its end. Session, model and
// progress are held by reference and must outlive it.
class Upload {
public:
    Upload(LinkSession& s, const CModelInfo& model, TransferProgress& progress)
        : s_(s), model_(model), progress_(progress), rebuild_(model)
    {
    }

    std::optional<UploadedProgram> Run()
    {
        // A failure's message says that nothing was read, in the same box.
        const LinkSession::FailureNote note(s_, StrNothingRead);
        // Only whether the relay answers matters here; the reply's content is not used. The
        // progress is not up yet, so a failure at this point calls Hide without a Show before it.
        if (const LinkOutcome o = s_.Exchange(BuildModelReadFrame(s_.g_nIdNumber)); !o.answered()) {
            Failed(o);
            return std::nullopt;
        }
        progress_.Show();
        if (!Blocks() || !Items()) return std::nullopt;
        UploadedProgram out;
        for (int c = 1; c <= 4; ++c) {
            const LinkOutcome o = Tolerated(BuildAnalogReadFrame(s_.g_nIdNumber, c));
            if (o.linkLost) {
                Failed(o);
                return std::nullopt;
            }
            if (!o.answered()) continue;   // the channel is left as it was
            const Decoded<AnalogChannel> a = DecodeAnalogReply(o.reply);
            if (!a) {
                Bad(a.problem);
                return std::nullopt;
            }
            // Channels count from 1 on the wire and from 0 in the array, so channel 4 lands in
            // analog[3].
            out.analog[static_cast<std::size_t>(c - 1)] = *a;
        }
        if (!Glyphs()) return std::nullopt;
        if (const LinkOutcome o = Tolerated(BuildSystemReadFrame(s_.g_nIdNumber)); o.linkLost) {
            Failed(o);
            return std::nullopt;
        } else if (o.answered()) {
            const Decoded<SystemReply> r = DecodeSystemReply(o.reply);
            if (!r) {
                Bad(r.problem);
                return std::nullopt;
            }
            out.system = r->settings;
        }
        if (const LinkOutcome o = Tolerated(BuildExpansionReadFrame(s_.g_nIdNumber)); o.linkLost) {
            Failed(o);
            return std::nullopt;
        } else if (o.answered()) {
            const Decoded<ExpansionSettings> e = DecodeExpansionReply(o.reply);
            if (!e) {
                Bad(e.problem);
                return std::nullopt;
            }
            out.expansion = *e;
        }
        // Comes after every block and item has been added, and before the diagram is moved out.
        rebuild_.Finish();
        rebuild_.diagram().m_glyphs = glyphs_;
        out.diagram = std::move(rebuild_.diagram());
        return out;
    }

private:
    // A read whose failure the upload goes on after: its message does not say that
    // nothing was read (unless the link is lost, when nothing more is read).
    LinkOutcome Tolerated(const LinkFrame& frame)
    {
        const LinkSession::FailureNote lost(s_, 0, StrNothingRead);
        return s_.Exchange(frame);
    }
    // A failed exchange: reported by the session; the transfer says why it ended.
    bool Failed(const LinkOutcome& o)
    {
        // The progress goes away before any message. The interruption text is for an exchange that
        // was neither refused nor lost to a dead link, when no note was said yet and the session
        // relinked or is searching. The result is always false, so callers can return it directly.
        progress_.Hide();
        if (!o.refused() && !o.linkLost && !s_.NoteSaid() && (o.relinked || s_.g_bAutoSearch))
            s_.ShowMessage(StrTransferInterrupted);
        s_.ShowNote();
        return false;
    }
    // A reply field out of range.
    bool Bad(const std::string& problem)
    {
        progress_.Hide();
        s_.ReportProtocolError(problem);
        s_.ShowNote();
        return false;
    }

    bool Take(ReadRecord record)
    {
        // The problem is checked first, because a record without a block is otherwise taken as
        // nothing to add and the read goes on.
        if (!record.problem.empty()) return Bad(record.problem);
        if (!record.block) return true;
        const std::string problem = rebuild_.Add(std::move(record), ProvisionalPlace);
        if (!problem.empty()) return Bad(problem);
        return true;
    }

    bool Blocks()
    {
        progress_.SetCaption(StrReadingBlocks);
        progress_.SetRange(0, MaxBlockSlots);
        for (int n = 1; n <= MaxBlockSlots; ++n) {
            progress_.SetPos(n);
            const LinkOutcome o = s_.Exchange(BuildBlockReadFrame(s_.g_nIdNumber, n));
            if (!o.answered()) return Failed(o);
            // An empty slot counts as answered and does not end the loop, since used slots may
            // follow a gap.
            if (o.result == relaylink::ExchangeResult::EmptySlot) continue;
            if (!Take(DecodeBlockRecord(o.reply, n, model_))) return false;
        }
        return true;
    }

    bool Items()
    {
        for (const ItemKind& k : ItemKinds) {
            progress_.SetCaption(k.caption);
            progress_.SetRange(0, k.high);
            // At most 15 items of a kind are read: a model count of 20 gives 15, a count of 0
            // skips the kind.
            const int count = std::min(model_.*k.count, 15);
            for (int n = 1; n <= count; ++n) {
                progress_.SetPos(n - 1);
                const LinkOutcome o = s_.Exchange(BuildItemReadFrame(s_.g_nIdNumber, k.op, n));
                if (!o.answered()) return Failed(o);
                if (!Take(DecodeItemRecord(o.reply, k.letter, n, model_))) return false;
            }
        }
        return true;
    }

    bool Glyphs()
    {
        progress_.SetCaption(StrReadingGlyphs);
        progress_.SetRange(0, static_cast<int>(UserGlyphCount));
        for (int i = 0; i < static_cast<int>(UserGlyphCount); ++i) {
            progress_.SetPos(i);
            // Glyph numbers start at 5 and go out as two hex digits: i = 0 asks for "05", i = 11
            // would ask for "10".
            const int number = i + 5;
            const std::string slot{relaylink::hexDigit(number >> 4), relaylink::hexDigit(number & 15)};
            const LinkOutcome o = s_.Exchange(
                {relaylink::DeviceFrame(*relaylink::IdNumber::fromInt(s_.g_nIdNumber), relaylink::DeviceCommand::CmdGlyphRead, slot),
                 Op::GlyphRead});
            if (!o.answered()) return Failed(o);
            const std::string_view data = o.reply.data();
            // A good reply is the two digits of the slot echoed back plus 64 hex digits, 66 in
            // all. The echo is compared so that a reply for another glyph is not stored here.
            const auto glyph = data.size() == 66 && data.substr(0, 2) == slot ? UnpackGlyph(data.substr(2)) : std::nullopt;
            if (!glyph) return Bad("user glyph " + std::to_string(i + 1));
            glyphs_[static_cast<std::size_t>(i)] = *glyph;
        }
        return true;
    }

    LinkSession& s_;
    const CModelInfo& model_;
    TransferProgress& progress_;
    UploadRebuild rebuild_;
    std::array<UserGlyph, UserGlyphCount> glyphs_{};
};

} // namespace

// Returns nothing on failure, which the user has then already been told through the session.
std::optional<UploadedProgram> UploadProgram(LinkSession& session, const CModelInfo& model, TransferProgress& progress)
{
    return Upload(session, model, progress).Run();
}

// Replaces the document's program, so it should get only a complete upload. The order matters: the
// model is set first, the old lists are cleared and the undo history reset, then the new content
// goes in.
void InstallUploadedProgram(CMirelPCDoc& doc, int modelIndex, UploadedProgram program, platform::MessageSink& messages)
{
    Diagram& d = doc.m_diagram;
    if (modelIndex != doc.m_nModelIndex) doc.SetModel(modelIndex);
    d.m_commentList = {};
    d.m_blockList.Clear();
    d.m_linkList.Clear();
    d.m_wireList.Clear();
    d.m_nPages = 1;
    doc.RebuildNamePoolUsage();
    doc.ResetUndoHistory();

    d.m_blockList = std::move(program.diagram.m_blockList);
    d.m_linkList = std::move(program.diagram.m_linkList);
    d.m_wireList = std::move(program.diagram.m_wireList);
    d.m_glyphs = program.diagram.m_glyphs;
    DeviceSettings& s = d.m_settings;
    // A channel without a reply keeps the gain, offset and sign the document has.
    for (std::size_t c = 0; c < 4; ++c)
        if (const auto& a = program.analog[c]) {
            s.m_nAnaGain[c] = a->m_nAnaGain;
            s.m_nAnaOffset[c] = a->m_nAnaOffset;
            s.m_nAnaOffsetSign[c] = a->m_nAnaOffsetSign;
        }
    if (program.system) {
        s.m_bSysOption2 = program.system->m_bSysOption2;
        s.m_nSysMode = program.system->m_nSysMode;
        s.m_bSysOption1 = program.system->m_bSysOption1;
        s.m_bRetainCounters = program.system->m_bRetainCounters;
    }
    if (program.expansion) {
        s.m_nExpUnits = program.expansion->m_nExpUnits;
        s.m_bExpOption = program.expansion->m_bExpOption;
    }
    // The second rebuild counts the names of the blocks just moved in; the first one ran on empty
    // lists.
    doc.RebuildNamePoolUsage();
    // Every uploaded block still sits at the same provisional place, so the arrangement has to run
    // before the wires are adjusted to it.
    editor::AutoArrange(d, messages);
    editor::AdjustMultiInputWires(d);
    // Pushed after arranging, so the first state in the fresh history is the finished diagram and
    // not the pile of unplaced blocks.
    doc.PushUndo();
    doc.m_bModified = true;
}

} // namespace dorvik
