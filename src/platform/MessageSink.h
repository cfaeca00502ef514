#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace lv {

// Every message box of the program goes through this seam, so texts, titles
// and icons live in one place and tests can read and answer them.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Button sets and answers keep the numbers the boxes always had.
enum class MsgButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    QString title;               // empty: the application's title
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1;       // 1-based position of the default button
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer show(const Message& message) = 0;
};

// The answers of a button set, in the order the buttons stand ("Yes", "No",
// "Cancel" for YesNoCancel).
std::vector<MsgAnswer> buttonAnswers(MsgButtons buttons);

// The answer of the default button; a position outside the set means the first.
MsgAnswer defaultAnswer(const Message& message);

// Esc and the window's close button answer Cancel when the set has it and Ok
// for a lone Ok button; Yes/No and Abort/Retry/Ignore boxes cannot be closed
// that way (hasEscapeAnswer is false and escapeAnswer has no meaning).
bool hasEscapeAnswer(MsgButtons buttons);
MsgAnswer escapeAnswer(MsgButtons buttons);

// Readable names for logs and test output ("Yes", "OkCancel").
const char* answerName(MsgAnswer answer);

// The title a box gets when it is given none.
QString applicationTitle();

// Shows a box through the installed sink. Without one (a program or test that
// installed nothing) the text goes to the log and the default button answers.
MsgAnswer showMessage(Message message);
MsgAnswer msgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& title = {});

// The box that failures show: number, line break, description; a failure
// without a number (kNoErrorNumber) shows its description alone.
inline constexpr int kNoErrorNumber = -1;
QString errorText(int number, const QString& description);

// Installs a sink (not owned) and returns the one it replaces; nullptr removes it.
MessageSink* setMessageSink(MessageSink* sink);
MessageSink* messageSink();

// Installs a sink for the lifetime of a scope and puts the previous one back.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink* sink) : m_previous(setMessageSink(sink)) {}
    ~ScopedMessageSink() { setMessageSink(m_previous); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* m_previous;
};

} // namespace lv
