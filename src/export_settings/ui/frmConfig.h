#pragma once

#include "toolkit/ui/ChildWindowFrame.h"
#include "toolkit/ui/TypedBoxes.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace lv::config {
struct ConfigForm;
struct StoredConfig;
} // namespace lv::config

namespace lv::ui {
class PictureButton;
}

// "Configurações Gerais": the FTP, ZIP and schedule settings of the export
// service (LUMIVART_Config), a child window of the main window with a fixed
// border. The logic lives in export_settings/ConfigStore.
class frmConfig final : public QWidget {
    Q_OBJECT

public:
    explicit frmConfig(QWidget* parent = nullptr);

    // Fills the fields from the stored row, or with the defaults when the
    // table is empty. The window's load runs it once.
    void LoadDados();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QLineEdit* addBox(const QString& name, int top, int left, int width, int maxLength, bool centred);
    // A width of 0 reaches to the fields' column.
    QLabel* addCaption(const QString& caption, int top, int left = 360, int width = 0);
    // A design left of the field column, moved with it.
    int column(int designLeft) const;
    void addHeading(const QString& caption, int top);
    void buildButtons();
    std::array<QLineEdit*, 12> textBoxes() const;

    void showStored(const lv::config::StoredConfig& row);
    void showDefaults();
    lv::config::ConfigForm form() const;

    void cmdValidar_Click();
    void cmdEliminar_Click();
    void cmdFechar_Click();
    void imgCalendar_Click();
    void leaveBox(QLineEdit& box);

    void adoptFrame();
    void applyResizeRule();

    QLineEdit* txtFTP_Servidor = nullptr;
    QLineEdit* txtFTP_Login = nullptr;
    QLineEdit* txtFTP_Password = nullptr;
    QLineEdit* txtFTP_PathRead = nullptr;
    QLineEdit* txtFTP_PathWrite = nullptr;
    QLineEdit* txtFTP_Porta = nullptr;
    QCheckBox* chkFTP_Passivo = nullptr;
    QLineEdit* txtZIP_Password = nullptr;
    QLineEdit* txtPais = nullptr;
    QLineEdit* txtCodigoFonteDados = nullptr;
    QLineEdit* txtDataControlo = nullptr;
    QLabel* imgCalendar = nullptr;
    QLineEdit* txtHoraIni = nullptr;
    QLineEdit* txtHoraFim = nullptr;
    QLabel* lblDataUltimaExportacao = nullptr;
    QFrame* fraButt = nullptr;
    lv::ui::PictureButton* cmdValidar = nullptr;
    lv::ui::PictureButton* cmdEliminar = nullptr;
    lv::ui::PictureButton* cmdFechar = nullptr;

    int m_shift = 0;  // twips the field column moved right
    int m_labels = 0;
    int m_lines = 0;
    lv::ui::ChildWindowFrame m_frame;
    lv::ui::TypedBoxes m_boxes;
    // Whether the check box showed ticked once loaded: toggled back, it is
    // unchanged and the save leaves its column as it stands.
    bool m_passiveShown = false;
    bool m_resizing = false;
    bool m_busy = false;
};
