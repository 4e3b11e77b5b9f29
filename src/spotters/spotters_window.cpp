/*
 * Builds the spotters dialog and keeps it in step with the server. The on/off button, the new-code
 * button and the server's PhonesChanged signal each act on the server (or just report a change)
 * and then call ShowServer. ShowServer rebuilds every label, the QR picture and the phone list
 * from what the server reports now. Apart from its widgets the dialog keeps no state, and it holds
 * the server by reference, so the server must outlive it.
 */
#include "spotters/spotters_window.h"

#include "spotters/qr_picture.h"
#include "spotters/spotters_server.h"
#include "widgets/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

SpottersWindow::SpottersWindow(SpottersServer& server, QWidget* parent) : QDialog(parent), server_(server)
{
    setWindowTitle("Spotters");
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Assistants record runners from their phones: on the gym's network, they open this "
                             "address in the phone's browser (or scan the code) and tap a player when he drops out.");
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* buttons = new QHBoxLayout;
    OnOffButton = new QPushButton("Turn on");
    NewCodeButton = new QPushButton("New code (drops every phone)");
    buttons->addWidget(OnOffButton);
    buttons->addWidget(NewCodeButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    status_ = new QLabel;
    layout->addWidget(status_);
    AddressLabel = new QLabel;
    AddressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = AddressLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    AddressLabel->setFont(big);
    layout->addWidget(AddressLabel);
    QrLabel = new QLabel;
    QrLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(QrLabel);
    layout->addWidget(new QLabel("Phones joined:"));
    PhonesList = new QListWidget;
    PhonesList->setMinimumHeight(120);
    layout->addWidget(PhonesList);

    // The action is chosen by asking the server at click time, not by reading the button's text,
    // so the button and the server cannot disagree.
    connect(OnOffButton, &QPushButton::clicked, this, [this] { server_.Listening() ? TurnOff() : TurnOn(); });
    connect(NewCodeButton, &QPushButton::clicked, this, &SpottersWindow::NewCode);
    // A phone joining or leaving redraws the dialog, so the list stays current without polling.
    connect(&server_, &SpottersServer::PhonesChanged, this, &SpottersWindow::ShowServer);
    // Draws the starting state: a server that is already listening shows as on when the dialog
    // opens.
    ShowServer();
}

void SpottersWindow::TurnOn()
{
    QString problem;
    // On failure the server's problem text is added to the message; the dialog is redrawn either
    // way so the button text matches the server.
    if (!server_.Start(QHostAddress::Any, DefaultPort, problem))
        msgbox::Error(this, "The spotters could not be turned on. " + problem);
    ShowServer();
}

void SpottersWindow::TurnOff()
{
    server_.Stop();
    ShowServer();
}

void SpottersWindow::NewCode()
{
    server_.NewCode();
    ShowServer();
}

void SpottersWindow::ShowServer()
{
    const bool on = server_.Listening();
    OnOffButton->setText(on ? "Turn off" : "Turn on");
    // A new code only matters while listening, so the button is disabled when off.
    NewCodeButton->setEnabled(on);
    // Cleared before both branches so an off server never shows phones left over from before.
    PhonesList->clear();
    if (!on) {
        status_->setText("Off: nothing listens on the network.");
        AddressLabel->clear();
        QrLabel->clear();
        return;
    }
    // ShownHost turns a listen-on-all address into this computer's LAN address, so the text and
    // the QR code name a host a phone can reach.
    const QString address = server_.Address(server_.ShownHost());
    status_->setText("On. Join code " + QString::fromStdString(server_.Code()) + ", inside the address:");
    AddressLabel->setText(address);
    // The picture is built from the same string as the label, so scanning the code and typing the
    // text open the same address.
    QrLabel->setPixmap(QPixmap::fromImage(QrPicture(address, 5)));
    PhonesList->addItems(server_.Phones());
}
