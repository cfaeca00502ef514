#pragma once

#include "platform/MessageSink.h"
#include "platform/db/DbResult.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lv::db {
class Connection;
}

// The delivery configuration of the export service: the first row of
// LUMIVART_Config, which the service reads. This program writes only the
// columns of the configuration window; NumRegisto, DataUltimaExportacao and
// Norvo_Password belong to the service and are never written here.
namespace lv::config {

inline constexpr auto kTable = u"LUMIVART_Config";

// The window's fields as the user typed them. The two passwords are plain
// here: secrets, never logged or shown.
struct ConfigForm {
    QString FTP_Servidor;
    QString FTP_Login;
    QString FTP_Password;
    QString FTP_PathRead;
    QString FTP_PathWrite;
    bool FTP_Passivo = false;
    QString FTP_Porta;
    QString ZIP_Password;
    QString Pais;
    QString CodigoFonteDados;
    QString DataControlo;  // "dd-mm-yyyy" or empty
    QString HoraIni;
    QString HoraFim;
    // The columns whose box the user did not change (typed nothing in; the
    // check box not left toggled), a stored Null and a default shown over no
    // row among them: an update leaves them as they stand, so a save never
    // writes over what another window saved meanwhile (checkForSave says how
    // the checks judge them).
    QStringList kept;
};

// The stored row as the window shows it. A column that holds Null (or a
// value its control cannot take) is absent and leaves its field as designed.
struct StoredConfig {
    std::optional<QString> FTP_Servidor;
    std::optional<QString> FTP_Login;
    std::optional<QString> FTP_Password;  // decoded
    std::optional<QString> FTP_PathRead;
    std::optional<QString> FTP_PathWrite;
    std::optional<bool> FTP_Passivo;
    std::optional<QString> FTP_Porta;
    std::optional<QString> ZIP_Password;  // decoded
    std::optional<QString> Pais;
    std::optional<QString> CodigoFonteDados;
    std::optional<QString> DataControlo;          // shown "dd-mm-yyyy"
    std::optional<QString> HoraIni;
    std::optional<QString> HoraFim;
    std::optional<QString> DataUltimaExportacao;  // shown, one day earlier
};

// The first row; none when the table is empty and the defaults apply.
db::DbResult<std::optional<StoredConfig>> readConfig(db::Connection& connection);

// What an empty table shows. The FTP host and the ZIP password are settings
// of the program: application = the program file's name, section
// "Configuracoes", keys "FTP_ServidorDefeito" and "ZIP_PasswordDefeito";
// without them the shipped values below apply.
struct ConfigDefaults {
    QString FTP_Servidor;
    QString FTP_Porta;
    QString ZIP_Password;
    QString Pais;
    QString HoraIni;
    QString HoraFim;
};

inline constexpr auto kDefaultsSection = u"Configuracoes";
inline constexpr auto kDefaultFtpHostKey = u"FTP_ServidorDefeito";
inline constexpr auto kDefaultZipPasswordKey = u"ZIP_PasswordDefeito";
inline constexpr auto kShippedFtpHost = u"sftp.kel.example";
inline constexpr auto kShippedZipPassword = u"QwTrBnZkHyFvPa2003-11-16";

ConfigDefaults configDefaults();

// The checks of "&Gravar", in their order, the last of them what the
// columns can hold (the port a whole number from 1 to 32767, or blank or 0 for
// none, the texts their lengths). `failure` is an error box (a
// control date that is no date) shown before any check. A kept column is
// judged only for being blank; two kept hours may be equal, and the hours
// are compared as times where both read as one ("8:00" is "08:00"). Otherwise
// `boxes` are shown one after the other, and the save goes on only when `proceed`
// (the last box, when it stops the save, is the one that says why).
// `refusedColumn` names the column whose value that box refused, so the
// window can take the user back to it.
struct SaveChecks {
    std::optional<db::DbError> failure;
    std::vector<Message> boxes;
    bool proceed = false;
    QString refusedColumn;
};

[[nodiscard]] SaveChecks checkForSave(const ConfigForm& form);

// Writes the window's columns into the first row, the kept ones left as they
// stand (none written when every one is kept), or adds a row (with
// DiasComparacao 4) of every column, kept or not, when the table is empty at
// the save; a DiasComparacao of Null or 0 becomes 4. Texts and numbers that
// do not fit their columns, and a port that is no whole number (13), are
// refused before any statement, so the stored row stays as it was.
db::DbResult<> saveConfig(db::Connection& connection, const ConfigForm& form);

// Removes every row.
db::DbResult<> deleteConfig(db::Connection& connection);

// The port box's text once the user leaves it: the whole number its start
// reads as (21a gives 21, 2,121 gives 2121; see decimal::readLeadingWhole);
// a blank text, one that does not start with a number ("abc") and one that
// is no whole number ("2,5", "3.7") stay as they are, so the save refuses
// them instead of taking them for another port.
QString portText(const QString& typed);

// The stored date of the last export as the window shows it: the day before,
// "dd-mm-yyyy"; an empty date stays empty.
QString lastExportShown(const QString& stored);

} // namespace lv::config
