#pragma once
// View > Spotters...: turns the spotters' server on and off, and shows the
// address the phones open (as text and as a QR code, the join code inside
// it), the phones joined, and a button for a new code that drops them all.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class SpottersServer;

class SpottersWindow : public QDialog {
    Q_OBJECT
public:
    // The port asked for first; a taken one falls back to a free one.
    static constexpr quint16 DefaultPort = 8642;

    SpottersWindow(SpottersServer& server, QWidget* parent = nullptr);

    // The controls, for the tests.
    QPushButton* OnOffButton = nullptr;
    QPushButton* NewCodeButton = nullptr;
    QLabel* AddressLabel = nullptr;
    QLabel* QrLabel = nullptr;
    QListWidget* PhonesList = nullptr;

    void TurnOn();
    void TurnOff();
    void NewCode();
    // Shows what the server is doing now.
    void ShowServer();

private:
    SpottersServer& server_;
    QLabel* status_ = nullptr;
};
