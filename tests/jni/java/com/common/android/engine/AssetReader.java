package com.common.android.engine;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashSet;
import java.util.Set;

/** Test double of the packed-asset reader: serves the files of a folder by content path. */
public class AssetReader {
    private String root = ".";
    private final Set<String> read = new HashSet<>();
    private boolean failing;

    void setRoot(String folder) {
        root = folder;
    }

    /** Every later read throws, as a broken asset manager would. */
    public void failReads() {
        failing = true;
    }

    public boolean wasRead(String path) {
        return read.contains(path);
    }

    private Path pathOf(String path) {
        return Paths.get(root, path);
    }

    public byte[] readAsset(String path) throws IOException {
        if (failing) {
            throw new IOException("asset manager closed");
        }
        read.add(path);
        Path file = pathOf(path);
        return Files.isRegularFile(file) ? Files.readAllBytes(file) : null;
    }

    public boolean hasAsset(String path) {
        return Files.isRegularFile(pathOf(path));
    }
}
