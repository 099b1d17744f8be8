#pragma once

// The "Matrix" rest: green characters falling down one monitor.

#include "rest/config_form.h"
#include "widgets/form_basic.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <random>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScreen;
class TMySort;

enum TThreadOperation { toNothing, toSuspend, toResume, toTerminate };

// The screen a rest of monitor index monitorReal shows on.
using TRestScreenHook = std::function<QScreen *(int monitorReal)>;

class TMatrixCanvas;

// The rain window. The rain is drawn into an image the window keeps; each 40 ms step writes a few
// cells and updates only them, so a repaint never erases the rain and an idle desktop pays for
// little more than the cells that change.
class TfrmMatrix : public TformBasic {
    Q_OBJECT
public:
    static constexpr int kTickMs = 40;
    static constexpr int kMaxColumns = 50;
    static constexpr int kCellsPerTick = 3; // how far a column falls in one step
    static constexpr int kCellWidth = 10;
    static constexpr int kCellHeight = 12;
    static constexpr int kStripHeight = 85;

    explicit TfrmMatrix(QWidget *parent = nullptr);
    ~TfrmMatrix() override;

    const QString &matrixFont() const { return m_matrixFont; }
    void setMatrixFont(const QString &font);
    bool matrixCaixaAlta() const { return m_matrixCaixaAlta; }
    void setMatrixCaixaAlta(bool on) { m_matrixCaixaAlta = on; }

    // Columns for a monitor (its width) and the character set.
    void setCLS(int monitorReal);
    void setCLSWidth(int width);
    void setC();
    const std::vector<int> &cls() const { return m_cls; }
    int totalCls() const { return m_totalCls; }
    const QString &c() const { return m_c; }
    int quantThreads() const { return static_cast<int>(m_columns.size()); }
    TThreadOperation operation() const { return m_operation; }

    // Phrases for the message strip: one per line of file; none when it cannot be read.
    void loadPhrases(const QString &file);
    const QStringList &phrases() const { return m_frases; }
    static const QString &currentPhrase();
    // The image size follows the rain area; called on show and resize.
    void startRain();
    // One step of the rain timer (tests drive it directly).
    void tick();
    void pauseToggle();
    // "Limpar e Reiniciar do Topo" and the restart timer.
    void restartFromTop();
    // "Limpar e Reiniciar do ponto onde parou": clears the picture, the columns go on.
    void clearKeepGoing();
    void showMessage();
    void stopAll();

    const QImage &frame() const { return m_image; }
    bool closeOnInput = false;

    QTimer timerCreateThread, tmrRestart, tmrMess;
    QLabel *lblMess = nullptr;
    QMenu *popup = nullptr;
    QAction *pausarAction = nullptr, *reiniciarAction = nullptr, *topoAction = nullptr,
            *fecharAction = nullptr;

signals:
    // A key, a button or a pointer move: an automatic rest ends.
    void inputSeen();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TMatrixCanvas;
    struct TColumn {
        int x = 0;
        int y = 0;
        int bottom = 0;
    };
    void buildGlyphs();
    void ensureImage();

    QColor m_cor[4];
    QString m_c;
    std::vector<int> m_cls;
    QString m_matrixFont = QStringLiteral("Matrix_vs_Miltown");
    bool m_matrixCaixaAlta = false;
    QStringList m_frases;
    std::unique_ptr<TMySort> m_sorte;
    TThreadOperation m_operation = toNothing;
    int m_totalCls = 0;
    std::vector<TColumn> m_columns;
    TMatrixCanvas *m_canvas = nullptr;
    QImage m_image;
    std::vector<QImage> m_glyphs; // per colour, per character of m_c
    QString m_glyphKey;
    std::mt19937 m_random{std::random_device{}()};
    QPoint m_pointerAtShow{-1, -1};
};

// One monitor's rain: owns its window, shown and closed by the activation.
class TMatrixForm : public IRestObject {
public:
    explicit TMatrixForm(TRestScreenHook screenHook = {});
    ~TMatrixForm() override;

    void show() override;
    void hide();
    void close() override;
    QString status() const override { return m_status; }

    // Made on first use: a rest nobody starts costs no window.
    TfrmMatrix *form();
    int monitor() const { return m_monitor; }
    int monitorReal() const { return m_monitorReal; }
    void setMonitor(int number) {
        m_monitor = number;
        m_monitorReal = number - 1;
    }
    void setTempoAtivacao(const QString &time) { m_tempoAtivacao = time; }
    void setAtivo(bool on) { m_ativo = on; }
    const QString &tempoLimpezaTela() const { return m_tempoLimpezaTela; }
    void setTempoLimpezaTela(const QString &time) { m_tempoLimpezaTela = time; }
    void setTempoVerificarMess(const QString &time) { m_tempoVerificarMess = time; }
    int transp() const { return m_transp; }
    void setTransp(int value) { m_transp = clampRestOpacity(value); }
    void setMatrixFont(const QString &font) { m_matrixFont = font; }
    void setMatrixCaixaAlta(bool on) { m_matrixCaixaAlta = on; }
    bool autoOpen() const { return m_autoOpen; }
    void setAutoOpen(bool on) { m_autoOpen = on; }
    void setDeleted(bool on) { m_deleted = on; }
    void setStatus(const QString &status) { m_status = status; }

private:
    TRestScreenHook m_screenHook;
    QPointer<TfrmMatrix> m_form;
    QPointer<QScreen> m_screen;
    int m_monitorReal = -1;
    int m_monitor = 0;
    QString m_tempoAtivacao;
    bool m_ativo = false;
    QString m_tempoLimpezaTela;
    QString m_tempoVerificarMess;
    int m_transp = 255;
    QString m_matrixFont;
    bool m_matrixCaixaAlta = false;
    bool m_autoOpen = false;
    bool m_deleted = false;
    QString m_status = kStatusClosed;
};

// The font files offered for installation and used by the rain, beside the executable.
void loadMatrixFonts();
