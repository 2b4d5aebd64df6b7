// The host classes' record of what the native side called, and their scripted answers.
package zvtest;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();

    private Recorder() {}

    // One line per call: "Class.method signature [arg, arg]".
    public static synchronized void record(String what, Object... args) {
        StringBuilder line = new StringBuilder(what).append(" [");
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(args[i]);
        }
        calls.add(line.append("]").toString());
    }

    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized void answer(String key, Object value) { answers.put(key, value); }

    public static synchronized Object answerFor(String key) { return answers.get(key); }
}
