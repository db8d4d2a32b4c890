package android.app;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.content.pm.ApplicationInfo;
import android.content.res.Resources;
public class Activity extends Context {
    public <T> T getSystemService(Class<T> serviceClass) { return null; }
    public SharedPreferences getSharedPreferences(String name, int mode) { return null; }
    public Resources getResources() { return null; }
    public String getPackageName() { return null; }
    public ApplicationInfo getApplicationInfo() { return null; }
    public Intent getIntent() { return null; }
    public void setIntent(Intent newIntent) {}
    protected void onNewIntent(Intent intent) {}
}
