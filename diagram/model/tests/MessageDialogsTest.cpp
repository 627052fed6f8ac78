/*
 * Checks the message dialogs without a screen, and the arithmetic that sizes them. The dialogs
 * send their request to a recording sink, which keeps what was shown and hands back prepared
 * answers. The layout tests start from the template of each kind and compare the result for small
 * and large texts.
 */
#include "diagram/model/MessageDialogs.h"

#include <gtest/gtest.h>

using namespace dorvik;
using platform::MessageAnswer;

TEST(MessageDialogs, AnswersAndResults)
{
    platform::RecordingMessageSink sink;
    CMessageDlg notice;
    notice.m_nText = 62243;
    notice.m_nCaption = 62244;
    // No answer has been prepared here, yet the request is recorded and the notice returns
    // IdCancel.
    EXPECT_EQ(notice.DoModal(sink), IdCancel);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, 62243);
    EXPECT_EQ(sink.shown[0].captionId, 62244);
    EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::Ok);

    CConfirmDlg confirm;
    // Each DoModal call uses up one answer, from the front.
    sink.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    EXPECT_EQ(confirm.DoModal(sink), IdOk);
    EXPECT_EQ(confirm.DoModal(sink), IdCancel);

    CYesNoCancelDlg ask;
    // No and Cancel both return IdCancel, so only m_nResult tells them apart: 1 for No, 0 for
    // Cancel.
    const std::vector<std::tuple<MessageAnswer, int, int>> cases = {
        {MessageAnswer::Yes, IdOk, 2}, {MessageAnswer::No, IdCancel, 1}, {MessageAnswer::Cancel, IdCancel, 0}};
    for (const auto& [answer, id, result] : cases) {
        sink.answers = {answer};
        EXPECT_EQ(ask.DoModal(sink), id);
        EXPECT_EQ(ask.m_nResult, result);
    }
}

TEST(MessageBoxLayout, ShortTextKeepsTheTemplateSize)
{
    for (MessageBoxKind kind : {MessageBoxKind::Notice, MessageBoxKind::Confirm, MessageBoxKind::YesNoCancel}) {
        const MessageBoxLayout t = MessageBoxTemplate(kind);
        const MessageBoxLayout l = LayoutMessageBox(t, kind, 60, 14);
        EXPECT_EQ(l.width, t.width);
        EXPECT_EQ(l.height, t.height);
        if (kind == MessageBoxKind::Notice) {
            // The halves are rounded separately: a width of 100 and a button of 51 give 50 - 25 =
            // 25, while (100 - 51) / 2 would give 24.
            EXPECT_EQ(l.buttons[0].left, t.width / 2 - t.buttons[0].width() / 2);
        } else {
            for (std::size_t b = 0; b < t.buttons.size(); ++b) EXPECT_EQ(l.buttons[b], t.buttons[b]);
        }
    }
}

TEST(MessageBoxLayout, LongAndTallTextsGrowTheDialogExactly)
{
    const MessageBoxLayout t = MessageBoxTemplate(MessageBoxKind::Confirm);
    // The tallest text that fits without growth, with 10 units above it and 10 between it and the
    // buttons. A text 45 taller must add exactly 45 to the height.
    const int space = t.buttons.back().top - 20;
    const int gap = t.height - t.buttons.front().bottom;
    const MessageBoxLayout l = LayoutMessageBox(t, MessageBoxKind::Confirm, 500, space + 45);
    EXPECT_EQ(l.width, 520);
    EXPECT_EQ(l.height, t.height + 45);
    const int shift = 520 - t.width;
    for (std::size_t b = 0; b < t.buttons.size(); ++b) {
        EXPECT_EQ(l.buttons[b].left, t.buttons[b].left + shift / 2);
        EXPECT_EQ(l.height - l.buttons[b].bottom, gap);
    }
    EXPECT_EQ(l.text, (BoxRect{10, 10, 510, space + 55}));

    const MessageBoxLayout n = LayoutMessageBox(MessageBoxTemplate(MessageBoxKind::Notice), MessageBoxKind::Notice, 500, 10);
    // A notice has side margins of 20, so 500 + 2 * 20 = 540. The confirm box above has 10, giving
    // 520.
    EXPECT_EQ(n.width, 540);
    EXPECT_EQ(n.buttons[0].left, 270 - n.buttons[0].width() / 2);
    EXPECT_EQ(n.text.left, 20);
}
