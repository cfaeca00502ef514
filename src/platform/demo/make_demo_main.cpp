// lumivart-make-demo: builds the demo server, writes it as a T-SQL script, or
// points the login window at it.
//   lumivart-make-demo [--force] <folder>
//   lumivart-make-demo --tsql <file.sql>
//   lumivart-make-demo --preset-login <folder>
// The demo login is "lumivart" with the password "demo".

#include "platform/FileErrors.h"
#include "platform/Settings.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/demo/DemoServer.h"
#include "platform/NumericLocale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "lumivart-make-demo: %s\n", qPrintable(message));
    return 1;
}

int writeScript(const QString& path)
{
    // Whole or not at all; unbuffered, so that no piece is left for a close
    // that nobody checks.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(u"cannot write %1: %2"_s.arg(path, file.errorString()));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // Management Studio and sqlcmd take a file without a byte order mark for the ANSI code page.
    out.setGenerateByteOrderMark(true);
    out << lv::demo::demoTsqlScript();
    out.flush();
    if (out.status() != QTextStream::Ok || !lv::fileerrors::commitFlushed(file))
        return fail(u"cannot write %1: %2"_s.arg(path, file.errorString()));
    return 0;
}

int build(const QString& folder, bool force)
{
    lv::demo::DemoOptions options;
    options.replaceExisting = force;
    const lv::db::DbError error = lv::demo::buildDemoServer(folder, options);
    if (error.isError()) {
        QString message = error.description;
        if (!force && QFileInfo::exists(lv::db::embedded::databaseFile(folder, u"master"_s)))
            message += u" Use --force to replace it."_s;
        return fail(message);
    }
    std::printf("Demo server written to %s (login \"%s\", password \"%s\").\n",
                qPrintable(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                qPrintable(options.login), qPrintable(options.password));
    return 0;
}

// The login window then opens with the demo server and login filled in.
int presetLogin(const QString& folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (!QFileInfo::exists(lv::db::embedded::databaseFile(absolute, u"master"_s)))
        return fail(u"%1 holds no server."_s.arg(QDir::toNativeSeparators(absolute)));
    const QString application = u"lumivart"_s;
    const QString section = u"frmLogin"_s;
    lv::settings::save(application, section, u"Servidor"_s,
                       QString::fromLatin1(lv::db::embedded::kServerPrefix) + absolute);
    lv::settings::save(application, section, u"Login"_s, lv::demo::DemoOptions{}.login);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    lv::keepCNumbers();
    QCoreApplication::setApplicationName(u"lumivart-make-demo"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Builds the LUMIVART demo server."_s);
    parser.addHelpOption();
    const QCommandLineOption force(u"force"_s, u"Replace a server already in the folder."_s);
    const QCommandLineOption tsql(u"tsql"_s, u"Write the demo server as a T-SQL script."_s, u"file.sql"_s);
    const QCommandLineOption preset(u"preset-login"_s, u"Fill the login window with the server in <folder>."_s);
    parser.addOptions({force, tsql, preset});
    parser.addPositionalArgument(u"folder"_s, u"The server folder."_s);
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(tsql)) {
        if (!positional.isEmpty() || parser.isSet(preset) || parser.isSet(force))
            parser.showHelp(2);
        return writeScript(parser.value(tsql));
    }
    if (positional.size() != 1)
        parser.showHelp(2);
    if (parser.isSet(preset)) {
        if (parser.isSet(force))
            parser.showHelp(2);
        return presetLogin(positional.first());
    }
    return build(positional.first(), parser.isSet(force));
}
