#include "export_settings/KELPassword.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace KEL {
namespace {

// Any three characters do: the reading side skips them unchecked.
const QString kFiller = u"Lv7"_s;

QString reversed(QString text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace

QString CodificaPassword(lv::InOut<QString> strPassword)
{
    QString& password = *strPassword;
    if (password.isEmpty())
        return {};
    password = password.left(1) + kFiller + password.mid(1);
    return reversed(password);
}

QString DescodificaPassword(const QString& strGuardada)
{
    const QString text = reversed(strGuardada);
    if (text.isEmpty())
        return {};
    return text.left(1) + text.mid(4);
}

} // namespace KEL
