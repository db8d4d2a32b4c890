package de.zelvora.field;

import android.app.Activity;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.os.Build;

import androidx.core.app.NotificationCompat;
import androidx.core.app.NotificationManagerCompat;
import androidx.core.text.HtmlCompat;

import org.json.JSONException;
import org.json.JSONObject;

/**
 * The Java side of the local notifications, called over JNI by AndroidNotifications. A
 * notification arrives as the JSON object AndroidNotifications.cpp writes; every entry point
 * returns null on success or the error text the settings screen shows.
 */
public final class ReminderNotifications {
    static final String TAG = "Zelvora";
    private static final String EXTRA_TAPPED_ID = "de.zelvora.field.TAPPED_ID";
    private static final String EXTRA_PAYLOAD = "de.zelvora.field.PAYLOAD";
    private static final String PREFERENCES = "zelvora_notifications";
    private static final String KEY_SMALL_ICON = "smallIcon";

    // A tap that arrives before the native side is listening waits here.
    private static boolean nativeReady = false;
    private static boolean tapPending = false;
    private static String pendingPayload = null;

    private ReminderNotifications() {}

    /** Keeps the small icon's name, for reminders posted while the application is closed. */
    public static String initialize(Context context, String smallIcon) {
        if (context.getResources().getIdentifier(smallIcon, "drawable", context.getPackageName())
                == 0) {
            return "Unknown notification icon: " + smallIcon;
        }
        context.getSharedPreferences(PREFERENCES, Context.MODE_PRIVATE)
                .edit()
                .putString(KEY_SMALL_ICON, smallIcon)
                .apply();
        return null;
    }

    public static String show(Context context, String notificationJson) {
        try {
            post(context, new JSONObject(notificationJson));
            return null;
        } catch (JSONException | RuntimeException e) {
            return e.toString();
        }
    }

    public static String schedule(Context context, String reminderJson) {
        try {
            ReminderAlarms.schedule(context, new JSONObject(reminderJson));
            return null;
        } catch (JSONException | RuntimeException e) {
            return e.toString();
        }
    }

    public static String cancelAll(Context context) {
        ReminderAlarms.cancelAll(context);
        NotificationManagerCompat.from(context).cancelAll();
        return null;
    }

    /**
     * Called once the native tap handler is registered: hands over the tap that launched the
     * activity, or one that came while the native side was not yet listening.
     */
    public static synchronized void attach(Context context) {
        nativeReady = true;
        if (context instanceof Activity) {
            deliverTap(((Activity) context).getIntent());
        }
        if (tapPending) {
            tapPending = false;
            nativeTapped(pendingPayload);
            pendingPayload = null;
        }
    }

    /** A launching or new intent of the activity: a tapped notification's payload, if any. */
    static synchronized void deliverTap(Intent intent) {
        if (intent == null || !intent.hasExtra(EXTRA_TAPPED_ID)) {
            return;
        }
        final String payload = intent.getStringExtra(EXTRA_PAYLOAD);
        // Taken once: the activity keeps its intent across configuration changes.
        intent.removeExtra(EXTRA_TAPPED_ID);
        intent.removeExtra(EXTRA_PAYLOAD);
        if (nativeReady) {
            nativeTapped(payload);
        } else {
            tapPending = true;
            pendingPayload = payload;
        }
    }

    private static native void nativeTapped(String payload);

    static void post(Context context, JSONObject notification) throws JSONException {
        final NotificationManagerCompat manager = NotificationManagerCompat.from(context);
        if (!manager.areNotificationsEnabled()) {
            throw new IllegalStateException("Notifications are turned off for Zelvora");
        }
        final JSONObject android = notification.getJSONObject("android");
        final String channelId = android.getString("channelId");
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O
                && android.optBoolean("createChannelIfMissing", true)) {
            createChannelIfMissing(context, android, channelId);
        }
        final int id = notification.getInt("id");
        final JSONObject style = android.optJSONObject("style");
        final boolean htmlTitle = style != null && style.optBoolean("htmlFormatTitle");
        final boolean htmlContent = style != null && style.optBoolean("htmlFormatContent");
        final NotificationCompat.Builder builder =
                new NotificationCompat.Builder(context, channelId)
                        .setSmallIcon(smallIcon(context))
                        .setContentTitle(text(notification.optString("title"), htmlTitle))
                        .setContentText(text(notification.optString("body"), htmlContent))
                        .setPriority(android.optInt("priority", NotificationCompat.PRIORITY_HIGH))
                        .setAutoCancel(true)
                        .setContentIntent(tapIntent(context, id,
                                notification.has("payload") ? notification.getString("payload")
                                                            : null));
        if (android.has("ticker")) {
            builder.setTicker(android.getString("ticker"));
        }
        if (style != null) {
            final NotificationCompat.BigTextStyle bigText = new NotificationCompat.BigTextStyle()
                    .bigText(text(style.optString("bigText"), style.optBoolean("htmlFormatBigText")));
            if (style.has("contentTitle")) {
                bigText.setBigContentTitle(text(style.getString("contentTitle"),
                        style.optBoolean("htmlFormatContentTitle")));
            }
            if (style.has("summaryText")) {
                bigText.setSummaryText(text(style.getString("summaryText"),
                        style.optBoolean("htmlFormatSummaryText")));
            }
            builder.setStyle(bigText);
        }
        manager.notify(id, builder.build());
    }

    private static void createChannelIfMissing(Context context, JSONObject android, String id)
            throws JSONException {
        final NotificationManager system = context.getSystemService(NotificationManager.class);
        if (system.getNotificationChannel(id) != null) {
            return;
        }
        final NotificationChannel channel = new NotificationChannel(id,
                android.getString("channelName"),
                android.optInt("importance", NotificationManager.IMPORTANCE_MAX));
        if (android.has("channelDescription")) {
            channel.setDescription(android.getString("channelDescription"));
        }
        system.createNotificationChannel(channel);
    }

    private static CharSequence text(String text, boolean html) {
        return html ? HtmlCompat.fromHtml(text, HtmlCompat.FROM_HTML_MODE_LEGACY) : text;
    }

    private static int smallIcon(Context context) {
        final String name = context.getSharedPreferences(PREFERENCES, Context.MODE_PRIVATE)
                                    .getString(KEY_SMALL_ICON, null);
        final int icon = name == null ? 0
                : context.getResources().getIdentifier(name, "drawable", context.getPackageName());
        return icon != 0 ? icon : context.getApplicationInfo().icon;
    }

    private static PendingIntent tapIntent(Context context, int id, String payload) {
        final Intent open = new Intent(context, ZelvoraActivity.class)
                                    .addFlags(Intent.FLAG_ACTIVITY_SINGLE_TOP)
                                    .putExtra(EXTRA_TAPPED_ID, id);
        if (payload != null) {
            open.putExtra(EXTRA_PAYLOAD, payload);
        }
        return PendingIntent.getActivity(context, id, open,
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }
}
