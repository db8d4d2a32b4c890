package de.zelvora.field;

import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.os.Build;
import android.util.Log;

import org.json.JSONException;
import org.json.JSONObject;

import java.util.Calendar;
import java.util.Map;
import java.util.TimeZone;

/**
 * Scheduled reminders: kept in the application's preferences so that the alarm receiver and
 * the boot receiver find them while the application is closed, each with an alarm for its
 * next occurrence.
 *
 * A reminder is the notification plus its wall-clock time in a named zone: "zone", "year",
 * "month" (1-12) of the pending occurrence, "dayOfMonth" (kept also after shorter months),
 * "hour", "minute", "second", "repeatMonthly" and "allowWhileIdle". Its instant is computed
 * from these each time, so a change of summer time keeps the hour.
 */
final class ReminderAlarms {
    static final String EXTRA_REMINDER_ID = "de.zelvora.field.REMINDER_ID";
    private static final String STORE = "zelvora_reminder_alarms";

    private ReminderAlarms() {}

    static void schedule(Context context, JSONObject reminder) throws JSONException {
        final int id = reminder.getJSONObject("notification").getInt("id");
        // commit, not apply: the alarm may wake a new process before an apply is written.
        store(context).edit().putString(Integer.toString(id), reminder.toString()).commit();
        arm(context, id, reminder);
    }

    static void cancelAll(Context context) {
        final AlarmManager alarms = context.getSystemService(AlarmManager.class);
        for (String id : store(context).getAll().keySet()) {
            alarms.cancel(alarmIntent(context, Integer.parseInt(id)));
        }
        store(context).edit().clear().commit();
    }

    /** After a restart, or once exact alarms are allowed: every stored alarm again. */
    static void rearmAll(Context context) {
        for (Map.Entry<String, ?> entry : store(context).getAll().entrySet()) {
            try {
                arm(context, Integer.parseInt(entry.getKey()),
                        new JSONObject((String) entry.getValue()));
            } catch (JSONException | RuntimeException e) {
                Log.w(ReminderNotifications.TAG, "Stored reminder unreadable: " + e);
            }
        }
    }

    /** The alarm of reminder `id` went off: post it and set the next month's alarm. */
    static void fire(Context context, int id) throws JSONException {
        final String stored = store(context).getString(Integer.toString(id), null);
        if (stored == null) {
            return; // cancelled meanwhile
        }
        final JSONObject reminder = new JSONObject(stored);
        if (reminder.optBoolean("repeatMonthly")) {
            advancePast(reminder, System.currentTimeMillis());
            store(context).edit().putString(Integer.toString(id), reminder.toString()).commit();
            arm(context, id, reminder);
        } else {
            store(context).edit().remove(Integer.toString(id)).commit();
        }
        ReminderNotifications.post(context, reminder.getJSONObject("notification"));
    }

    /** The instant of the pending occurrence: its wall-clock time in the stored zone. */
    static long instantOf(JSONObject reminder) throws JSONException {
        final Calendar calendar =
                Calendar.getInstance(TimeZone.getTimeZone(reminder.getString("zone")));
        calendar.clear();
        calendar.set(reminder.getInt("year"), reminder.getInt("month") - 1, 1,
                reminder.getInt("hour"), reminder.getInt("minute"), reminder.getInt("second"));
        calendar.set(Calendar.DAY_OF_MONTH, Math.min(reminder.getInt("dayOfMonth"),
                                                    calendar.getActualMaximum(Calendar.DAY_OF_MONTH)));
        return calendar.getTimeInMillis();
    }

    /** Moves a monthly reminder on to its first occurrence after `now`; months missed while
     *  the phone was off are not made up for. */
    static void advancePast(JSONObject reminder, long now) throws JSONException {
        while (instantOf(reminder) <= now) {
            int month = reminder.getInt("month") + 1;
            int year = reminder.getInt("year");
            if (month > 12) {
                month = 1;
                ++year;
            }
            reminder.put("year", year).put("month", month);
        }
    }

    // An occurrence already past (the phone was off) goes off at once.
    private static void arm(Context context, int id, JSONObject reminder) throws JSONException {
        final AlarmManager alarms = context.getSystemService(AlarmManager.class);
        final PendingIntent fire = alarmIntent(context, id);
        final long at = instantOf(reminder);
        final boolean whileIdle = reminder.optBoolean("allowWhileIdle");
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.S || alarms.canScheduleExactAlarms()) {
            try {
                if (whileIdle) {
                    alarms.setExactAndAllowWhileIdle(AlarmManager.RTC_WAKEUP, at, fire);
                } else {
                    alarms.setExact(AlarmManager.RTC_WAKEUP, at, fire);
                }
                return;
            } catch (SecurityException revoked) {
                // Taken back between the check and the call: inexact below.
            }
        }
        Log.w(ReminderNotifications.TAG,
                "Exact alarms are not allowed; the reading reminder may arrive late");
        if (whileIdle) {
            alarms.setAndAllowWhileIdle(AlarmManager.RTC_WAKEUP, at, fire);
        } else {
            alarms.set(AlarmManager.RTC_WAKEUP, at, fire);
        }
    }

    private static PendingIntent alarmIntent(Context context, int id) {
        final Intent intent = new Intent(context, ReminderAlarmReceiver.class)
                                      .putExtra(EXTRA_REMINDER_ID, id);
        return PendingIntent.getBroadcast(context, id, intent,
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    private static SharedPreferences store(Context context) {
        return context.getSharedPreferences(STORE, Context.MODE_PRIVATE);
    }
}
