/*
 * Sends every message box through one process-wide sink pointer. showMessage fills an empty title,
 * then hands the message to the installed sink; with no sink it logs the message and returns the
 * default button's answer. The helper functions turn a button set into its answers in button order
 * and pick the default and escape answers from them. setMessageSink swaps the pointer and returns
 * the previous sink so a caller can put it back; the sink is never owned or deleted here.
 */
#include "platform/MessageSink.h"

#include <QDebug>

#include <atomic>

namespace lv {
namespace {

// Atomic so installing a sink and reading it from different threads do not race; it protects only
// the pointer, not the lifetime of the sink it points to.
std::atomic<MessageSink*> g_sink{nullptr};

const char* iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return "critical";
    case MsgIcon::Question: return "question";
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Information: return "information";
    case MsgIcon::None: break;
    }
    return "none";
}

} // namespace

std::vector<MsgAnswer> buttonAnswers(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    // Reached only when the value is none of the enumerators, such as a cast from 9; it is treated
    // as a lone Ok.
    return {MsgAnswer::Ok};
}

MsgAnswer defaultAnswer(const Message& message)
{
    const std::vector<MsgAnswer> answers = buttonAnswers(message.buttons);
    // Example: YesNoCancel with defaultButton 2 gives {Yes, No, Cancel}[1] = No, while 0 or 4
    // falls back to Yes; front() is safe because buttonAnswers never returns an empty list.
    const int position = message.defaultButton;
    if (position >= 1 && position <= static_cast<int>(answers.size()))
        return answers[static_cast<std::size_t>(position - 1)];
    return answers.front();
}

bool hasEscapeAnswer(MsgButtons buttons)
{
    // Every other set either contains Cancel or is a lone Ok, and escapeAnswer maps exactly those
    // two cases.
    return buttons != MsgButtons::YesNo && buttons != MsgButtons::AbortRetryIgnore;
}

MsgAnswer escapeAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

const char* answerName(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return "Ok";
    case MsgAnswer::Cancel: return "Cancel";
    case MsgAnswer::Abort: return "Abort";
    case MsgAnswer::Retry: return "Retry";
    case MsgAnswer::Ignore: return "Ignore";
    case MsgAnswer::Yes: return "Yes";
    case MsgAnswer::No: return "No";
    }
    return "?";
}

QString applicationTitle()
{
    return QStringLiteral("LUMIVART");
}

// Taken by value, so filling in the title does not change the caller's message.
MsgAnswer showMessage(Message message)
{
    if (message.title.isEmpty())
        message.title = applicationTitle();
    if (MessageSink* sink = g_sink.load())
        return sink->show(message);

    const MsgAnswer answer = defaultAnswer(message);
    // Critical and Exclamation messages go to the warning log and all others to the info log; the
    // two lines are otherwise identical.
    if (message.icon == MsgIcon::Critical || message.icon == MsgIcon::Exclamation)
        qWarning().noquote().nospace() << "[" << message.title << "] (" << iconName(message.icon)
                                       << ") " << message.text << " -> " << answerName(answer);
    else
        qInfo().noquote().nospace() << "[" << message.title << "] (" << iconName(message.icon)
                                    << ") " << message.text << " -> " << answerName(answer);
    return answer;
}

MsgAnswer msgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    Message message;
    message.title = title;
    message.text = text;
    message.icon = icon;
    message.buttons = buttons;
    return showMessage(std::move(message));
}

QString errorText(int number, const QString& description)
{
    // -1 is no number at all: our own refusals and errors given without one.
    if (number == kNoErrorNumber)
        return description;
    // Example: errorText(53, "File not found") gives "53\r\nFile not found", so the number stands
    // on its own line.
    return QString::number(number) + QLatin1String("\r\n") + description;
}

MessageSink* setMessageSink(MessageSink* sink)
{
    // Returning the replaced sink is what lets ScopedMessageSink restore the earlier one when it
    // is destroyed.
    return g_sink.exchange(sink);
}

MessageSink* messageSink()
{
    return g_sink.load();
}

} // namespace lv
