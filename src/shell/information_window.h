/*
 * Declares the About dialog; its public label and button pointers are null until the constructor
 * builds them.
 */
#pragma once
// The information window of Help, About.

#include <QDialog>

class QLabel;
class QPushButton;

class TInformationWindow : public QDialog {
    Q_OBJECT
public:
    explicit TInformationWindow(QWidget* parent = nullptr);
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};
