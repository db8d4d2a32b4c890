package de.zelvora.field;

import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.util.Log;

import org.json.JSONException;

/** A reminder's alarm went off, possibly with the application closed. */
public final class ReminderAlarmReceiver extends BroadcastReceiver {
    @Override
    public void onReceive(Context context, Intent intent) {
        final int id = intent.getIntExtra(ReminderAlarms.EXTRA_REMINDER_ID, -1);
        try {
            ReminderAlarms.fire(context, id);
        } catch (JSONException | RuntimeException e) {
            Log.w(ReminderNotifications.TAG, "Reminder " + id + " not posted: " + e);
        }
    }
}
