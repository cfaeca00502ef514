/*
 * Tests the message-box layer: how error texts are formatted, the button sets and their answers,
 * and how showMessage and msgBox route a Message. With no sink installed, the text goes to the Qt
 * log and the default button gives the answer. With a sink installed, such as the recording sink
 * used here, the sink records the message and supplies the answer. Scoped sink objects install a
 * sink and restore the previous one when they end.
 */
#include "platform/MessageSink.h"
#include "platform/RecordingMessageSink.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lv;

// Collects what goes to the log while it lives.
class LogCapture {
public:
    // Installs the static handler and keeps the previous one, which the destructor puts back.
    // s_current holds a single capture, so captures do not nest.
    LogCapture() { s_current = this; m_previous = qInstallMessageHandler(&handler); }
    ~LogCapture() { qInstallMessageHandler(m_previous); s_current = nullptr; }

    std::vector<std::pair<QtMsgType, QString>> lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Log lines that arrive while no capture is live are dropped.
        if (s_current)
            s_current->lines.emplace_back(type, text);
    }
    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// defaultButton counts from 1, for the first button in the set.
Message message(MsgButtons buttons, int defaultButton = 1)
{
    Message m;
    m.text = QStringLiteral("text");
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    return m;
}

TEST(MessageSink, ApplicationTitleAndErrorText)
{
    EXPECT_EQ(applicationTitle(), QStringLiteral("LUMIVART"));
    // errorText gives the number, a CRLF, then the description; with an empty description the CRLF
    // still remains.
    EXPECT_EQ(errorText(13, QStringLiteral("Type mismatch")), QStringLiteral("13\r\nType mismatch"));
    EXPECT_EQ(errorText(-2147217843, QStringLiteral("Login failed")),
              QStringLiteral("-2147217843\r\nLogin failed"));
    EXPECT_EQ(errorText(0, QString()), QStringLiteral("0\r\n"));
    // Our own refusals carry no number: the message alone.
    const QString refused = QStringLiteral(
        "O carácter \"Ω\" (U+03A9) não existe na página de código da base de dados (1252): o texto não foi enviado.");
    // The number -1 marks an unnumbered refusal, whose text comes back unchanged.
    EXPECT_EQ(errorText(-1, refused), refused);
}

TEST(MessageSink, ButtonSetsKeepTheirOrderAndNumbers)
{
    using A = MsgAnswer;
    EXPECT_EQ(buttonAnswers(MsgButtons::Ok), std::vector<A>{A::Ok});
    EXPECT_EQ(buttonAnswers(MsgButtons::OkCancel), (std::vector<A>{A::Ok, A::Cancel}));
    EXPECT_EQ(buttonAnswers(MsgButtons::AbortRetryIgnore), (std::vector<A>{A::Abort, A::Retry, A::Ignore}));
    EXPECT_EQ(buttonAnswers(MsgButtons::YesNoCancel), (std::vector<A>{A::Yes, A::No, A::Cancel}));
    EXPECT_EQ(buttonAnswers(MsgButtons::YesNo), (std::vector<A>{A::Yes, A::No}));
    EXPECT_EQ(buttonAnswers(MsgButtons::RetryCancel), (std::vector<A>{A::Retry, A::Cancel}));
    // The numeric values of answers and button sets are checked, so their enumerators must keep
    // these numbers.
    EXPECT_EQ(static_cast<int>(MsgAnswer::Yes), 6);
    EXPECT_EQ(static_cast<int>(MsgButtons::YesNo), 4);
}

TEST(MessageSink, DefaultAnswerFollowsTheDefaultButton)
{
    EXPECT_EQ(defaultAnswer(message(MsgButtons::YesNo)), MsgAnswer::Yes);
    EXPECT_EQ(defaultAnswer(message(MsgButtons::YesNo, 2)), MsgAnswer::No);
    EXPECT_EQ(defaultAnswer(message(MsgButtons::YesNoCancel, 3)), MsgAnswer::Cancel);
    // A default button outside the set, such as 3 for Yes/No or 0, falls back to the first button.
    EXPECT_EQ(defaultAnswer(message(MsgButtons::YesNo, 3)), MsgAnswer::Yes) << "outside the set: the first";
    EXPECT_EQ(defaultAnswer(message(MsgButtons::OkCancel, 0)), MsgAnswer::Ok);
    EXPECT_TRUE(hasEscapeAnswer(MsgButtons::Ok));
    EXPECT_EQ(escapeAnswer(MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(escapeAnswer(MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    // Escape gives Ok for a lone Ok and Cancel for Yes/No/Cancel. Yes/No and Abort/Retry/Ignore
    // have no escape answer.
    EXPECT_FALSE(hasEscapeAnswer(MsgButtons::YesNo));
    EXPECT_FALSE(hasEscapeAnswer(MsgButtons::AbortRetryIgnore));
}

TEST(MessageSink, WithoutASinkTheTextIsLoggedAndTheDefaultButtonAnswers)
{
    ASSERT_EQ(messageSink(), nullptr);
    LogCapture log;
    Message m = message(MsgButtons::YesNo, 2);
    m.icon = MsgIcon::Critical;
    m.text = QStringLiteral("Apagar?");
    // Default button 2 of Yes/No answers No. A Critical icon is logged as a warning, and an
    // Information icon below is logged as info.
    EXPECT_EQ(showMessage(m), MsgAnswer::No);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, QtWarningMsg);
    EXPECT_TRUE(log.lines[0].second.contains(QStringLiteral("Apagar?")));
    EXPECT_TRUE(log.lines[0].second.contains(QStringLiteral("LUMIVART")));

    EXPECT_EQ(msgBox(QStringLiteral("Gravado"), MsgIcon::Information), MsgAnswer::Ok);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].first, QtInfoMsg);
}

TEST(MessageSink, TheSinkGetsTheMessageWithTheApplicationTitle)
{
    ScopedRecordingMessageSink sink;
    EXPECT_EQ(messageSink(), &sink);
    EXPECT_EQ(msgBox(QStringLiteral("Só pode iniciar uma instância da aplicação de cada vez!"), MsgIcon::Critical),
              MsgAnswer::Ok);
    // An explicit title replaces the application title, which the sink otherwise receives as
    // "LUMIVART".
    msgBox(errorText(5, QStringLiteral("x")), MsgIcon::None, MsgButtons::Ok, QStringLiteral("Refresh"));
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.at(0).title, QStringLiteral("LUMIVART"));
    EXPECT_EQ(sink.at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(sink.at(0).buttons, MsgButtons::Ok);
    EXPECT_EQ(sink.last().title, QStringLiteral("Refresh"));
    EXPECT_EQ(sink.last().text, QStringLiteral("5\r\nx"));
    EXPECT_EQ(sink.texts().size(), 2u);
}

TEST(MessageSink, RecordingSinkAnswersFromItsQueueThenByDefault)
{
    ScopedRecordingMessageSink sink;
    sink.queueAnswers({MsgAnswer::No, MsgAnswer::Cancel});
    sink.queueAnswer(MsgAnswer::Retry);
    EXPECT_EQ(sink.pendingAnswers(), 3u);
    // Queued answers are used first, in order. Once the queue is empty, the default button
    // answers: button 2 of Yes/No/Cancel gives No.
    EXPECT_EQ(showMessage(message(MsgButtons::YesNo)), MsgAnswer::No);
    EXPECT_EQ(showMessage(message(MsgButtons::YesNoCancel)), MsgAnswer::Cancel);
    EXPECT_EQ(showMessage(message(MsgButtons::RetryCancel)), MsgAnswer::Retry);
    EXPECT_EQ(showMessage(message(MsgButtons::YesNoCancel, 2)), MsgAnswer::No);
    EXPECT_EQ(sink.count(), 4);

    int seen = 0;
    // The callback runs for each message as it is shown, in addition to the recording.
    sink.setOnShow([&](const Message& m) {
        ++seen;
        EXPECT_EQ(m.text, QStringLiteral("text"));
    });
    showMessage(message(MsgButtons::Ok));
    EXPECT_EQ(seen, 1);
    // clear discards everything recorded so far.
    sink.clear();
    EXPECT_TRUE(sink.empty());
}

TEST(MessageSink, ScopedSinksNestAndRestore)
{
    RecordingMessageSink outer;
    {
        ScopedMessageSink installOuter(&outer);
        {
            ScopedRecordingMessageSink inner;
            msgBox(QStringLiteral("inner"));
            EXPECT_EQ(inner.count(), 1);
        }
        // Destroying `inner` made `outer` current again, so the next message is recorded only
        // there.
        EXPECT_EQ(messageSink(), &outer);
        msgBox(QStringLiteral("outer"));
    }
    EXPECT_EQ(messageSink(), nullptr);
    ASSERT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.last().text, QStringLiteral("outer"));
    // setMessageSink returns the previous sink, which is null here because every scope has ended.
    EXPECT_EQ(setMessageSink(nullptr), nullptr);
}

} // namespace
