package de.zelvora.field;

import android.content.Intent;

import org.qtproject.qt.android.bindings.QtActivity;

/** Qt's activity, plus the taps on our notifications while it runs. */
public class ZelvoraActivity extends QtActivity {
    @Override
    protected void onNewIntent(Intent intent) {
        super.onNewIntent(intent);
        setIntent(intent);
        ReminderNotifications.deliverTap(intent);
    }
}
