package org.json;
public class JSONObject {
    public JSONObject(String json) throws JSONException {}
    public JSONObject getJSONObject(String name) throws JSONException { return this; }
    public String getString(String name) throws JSONException { return null; }
    public int getInt(String name) throws JSONException { return 0; }
    public long getLong(String name) throws JSONException { return 0; }
    public boolean has(String name) { return false; }
    public boolean optBoolean(String name) { return false; }
    public boolean optBoolean(String name, boolean fallback) { return fallback; }
    public int optInt(String name, int fallback) { return fallback; }
    public String optString(String name) { return ""; }
    public JSONObject optJSONObject(String name) { return null; }
    public JSONObject put(String name, int value) throws JSONException { return this; }
}
