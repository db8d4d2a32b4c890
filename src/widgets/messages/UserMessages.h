#pragma once

#include <QString>

// Short notices from anywhere, without a screen at hand. A notice given before the root
// exists is dropped.
void showErrorToast(const QString& text);
void showSuccessToast(const QString& text);
void showInfoToast(const QString& text);
// Always "Offline".
void showErrorToastTop();
// The attention snack bar: floating, yellow, with "Ok"; stays about 10 s.
void customSnackBar(const QString& text);
