#pragma once

#include <QString>

#include <stdexcept>

namespace lv {

// An error a helper raises to its caller instead of answering, carrying the
// number and description that the caller's handler shows.
class RaisedError : public std::runtime_error {
public:
    RaisedError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }

    int number() const { return m_number; }
    QString description() const { return m_description; }

    static RaisedError invalidArgument() { return {5, QStringLiteral("Chamada de procedimento ou argumento inválido")}; }
    static RaisedError overflow() { return {6, QStringLiteral("Sobrecarga")}; }
    static RaisedError subscriptOutOfRange() { return {9, QStringLiteral("Índice fora do intervalo")}; }
    static RaisedError typeMismatch() { return {13, QStringLiteral("Tipos incompatíveis")}; }

private:
    int m_number;
    QString m_description;
};

} // namespace lv
