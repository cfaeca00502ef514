#pragma once

#include "platform/MessageSink.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lv {

// A sink for tests: keeps every message shown, in order, and answers from a
// queue of answers; with the queue empty it answers as the default button.
//
//   lv::ScopedRecordingMessageSink sink;
//   sink.queueAnswers({lv::MsgAnswer::No});
//   ... code under test ...
//   ASSERT_EQ(sink.count(), 1);
//   EXPECT_EQ(sink.last().title, "LUMIVART");
class RecordingMessageSink : public MessageSink {
public:
    MsgAnswer show(const Message& message) override
    {
        m_messages.push_back(message);
        if (m_onShow)
            m_onShow(message);
        if (!m_answers.empty()) {
            const MsgAnswer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return defaultAnswer(message);
    }

    void queueAnswer(MsgAnswer answer) { m_answers.push_back(answer); }
    void queueAnswers(std::initializer_list<MsgAnswer> answers)
    {
        m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    }
    // Answers not used yet.
    std::size_t pendingAnswers() const { return m_answers.size(); }

    // Called with each message before it is answered (e.g. to check the
    // state of the program while the box is up).
    void setOnShow(std::function<void(const Message&)> onShow) { m_onShow = std::move(onShow); }

    const std::vector<Message>& messages() const { return m_messages; }
    int count() const { return static_cast<int>(m_messages.size()); }
    bool empty() const { return m_messages.empty(); }
    const Message& at(int index) const { return m_messages.at(static_cast<std::size_t>(index)); }
    const Message& last() const { return m_messages.back(); }
    std::vector<QString> texts() const
    {
        std::vector<QString> result;
        result.reserve(m_messages.size());
        for (const Message& message : m_messages)
            result.push_back(message.text);
        return result;
    }

    void clear()
    {
        m_messages.clear();
        m_answers.clear();
    }

private:
    std::vector<Message> m_messages;
    std::deque<MsgAnswer> m_answers;
    std::function<void(const Message&)> m_onShow;
};

// A recording sink that is installed while it lives.
class ScopedRecordingMessageSink : public RecordingMessageSink {
public:
    ScopedRecordingMessageSink() : m_install(this) {}

private:
    ScopedMessageSink m_install;
};

} // namespace lv
