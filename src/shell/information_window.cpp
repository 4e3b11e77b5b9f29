/*
 * Builds the About dialog in code: a logo beside the product name and version, a wrapping credit
 * line below, and a centred OK button that accepts the modal dialog. Every label and the button
 * are created as children of the dialog, so they are deleted with it.
 */
#include "shell/information_window.h"

#include "platform/sharp_pictures.h"

#include <QApplication>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TInformationWindow::TInformationWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(this);
    // The logo is loaded for the application's device pixel ratio.
    logo->setPixmap(sharppictures::LoadForRatio(":/korvalindesset/Logo.bmp", qApp->devicePixelRatio()));
    top->addWidget(logo);
    auto* texts = new QVBoxLayout;
    ProductName = new QLabel("Product Name     Korvalindesset", this);
    // KV_VERSION is joined to the text as an adjacent string literal when compiled; the spaces
    // line the value up under the product name.
    Version = new QLabel("Version               " KV_VERSION, this);
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    Comments = new QLabel(
        "VO2 Max table courtesy of Department of Physical Education and Sports Science Loughborough University, 1987.",
        this);
    Comments->setWordWrap(true);
    layout->addWidget(Comments);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    row->addWidget(OKButton);
    row->addStretch(1);
    layout->addLayout(row);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    setFixedWidth(420);
}
