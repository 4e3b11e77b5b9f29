#include "statistics/statistics_window.h"

#include "shell/main_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TVelmoraStatisticsWindow::TVelmoraStatisticsWindow(TForm1* owner) : QDialog(owner), owner_(owner)
{
    setWindowTitle("Player Statistics");
    setModal(true);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel("The results chart of the selected team will be shown here.", this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    row->addWidget(OKButton);
    layout->addLayout(row);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
