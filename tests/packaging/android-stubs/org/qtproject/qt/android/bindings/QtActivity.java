package org.qtproject.qt.android.bindings;
import android.app.Activity;
public class QtActivity extends Activity {}
